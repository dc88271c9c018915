# Sourced by the window tests: ends the test as skipped (exit code 77 tells CTest so) where the
# virtual display or the input sender is not installed.
for tool in Xvfb xdotool; do
    if ! command -v "$tool" > /dev/null; then
        echo "window test skipped: $tool is not installed (scripts/setup.sh installs xvfb and xdotool)"
        exit 77
    fi
done
