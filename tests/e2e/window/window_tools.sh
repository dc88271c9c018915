# Sourced by the window tests. Ends the test as skipped (exit code 77 tells CTest so) where the
# virtual display or the input sender is not installed.
for tool in Xvfb xdotool; do
    if ! command -v "$tool" > /dev/null; then
        echo "window test skipped: $tool is not installed (scripts/setup.sh installs xvfb and xdotool)"
        exit 77
    fi
done

# SDL's message bus library keeps a buffer it never frees; a sanitizer build's leak checker is told
# so, or the game's exit would fail the run.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/leaks.supp:print_suppressions=0"
