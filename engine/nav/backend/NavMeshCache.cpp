#include "engine/nav/backend/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/services/DurableFile.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <cstring>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::nav {

namespace {

// Raised whenever the bake's output changes for the same input, so old files are not reused.
constexpr std::uint32_t kBakeVersion = 2;
constexpr char kMagic[4] = {'V', 'N', 'A', 'V'};

struct FileHeader {
    char magic[4];
    std::uint32_t bakeVersion;
    std::uint64_t key;
    std::uint64_t payloadSize;
    std::uint64_t payloadHash;
};

// 64-bit FNV-1a: plenty to tell level geometries apart and to notice a damaged file.
class Hash {
  public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(value));
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

std::uint64_t HashBytes(std::span<const std::uint8_t> bytes) {
    Hash hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.value();
}

// Only a regular file, opened without blocking: a folder or a named pipe at the name is reported
// and baked over, not read as a stream that throws or never ends.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    FileRead read = ReadRegularFile(path);
    if (read.status == FileRead::Status::Refused)
        LogWarning("nav: ignoring cached navigation mesh {}: it {}", path.string(), read.problem);
    if (!read.ok()) return std::nullopt;
    return std::vector<std::uint8_t>(read.bytes.begin(), read.bytes.end());
}

// The payload of a cache file, or empty with the reason when the file does not check out.
std::span<const std::uint8_t> Payload(const std::vector<std::uint8_t>& file, std::uint64_t key,
                                      const char*& problem) {
    FileHeader header;
    if (file.size() < sizeof(header)) {
        problem = "it is cut short";
        return {};
    }
    std::memcpy(&header, file.data(), sizeof(header));
    const std::span<const std::uint8_t> payload(file.data() + sizeof(header),
                                                file.size() - sizeof(header));
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 ||
        header.bakeVersion != kBakeVersion || header.key != key) {
        problem = "it was written for other geometry or by another build";
        return {};
    }
    if (header.payloadSize != payload.size()) {
        problem = "it is cut short";
        return {};
    }
    if (header.payloadHash != HashBytes(payload)) {
        problem = "its contents are damaged";
        return {};
    }
    return payload;
}

// Written as the saved values are (engine/services/DurableFile.h): a temporary file of its own,
// never through a link, renamed over the final name, so a crash mid-write never leaves a
// half-written file under the name a later load reads and two games never share a temporary file.
bool WriteFile(const std::filesystem::path& path, std::uint64_t key,
               const std::vector<std::uint8_t>& payload, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        problem = error.message();
        return false;
    }
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.bakeVersion = kBakeVersion;
    header.key = key;
    header.payloadSize = payload.size();
    header.payloadHash = HashBytes(payload);

    std::string bytes(sizeof(header) + payload.size(), '\0');
    std::memcpy(bytes.data(), &header, sizeof(header));
    if (!payload.empty()) std::memcpy(bytes.data() + sizeof(header), payload.data(), payload.size());
    // Readable by all: the build's meshes ship with the game.
    services::WriteOutcome outcome = services::WriteFileDurably(path, bytes, 0644);
    if (!outcome.ok) problem = outcome.error;
    return outcome.ok;
}

// The mesh in the file, or null: with the reason when the file is there but does not check out.
std::unique_ptr<NavMesh> ReadMesh(const std::filesystem::path& path, std::uint64_t key,
                                  const char*& problem) {
    problem = nullptr;
    const auto file = ReadFile(path);
    if (!file) return nullptr;
    const auto payload = Payload(*file, key, problem);
    if (problem) return nullptr;
    auto mesh = NavMesh::Deserialize(payload);
    if (!mesh) problem = "Detour could not read it";
    return mesh;
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path directory, std::filesystem::path shipped)
    : directory_(std::move(directory)), shipped_(std::move(shipped)) {}

std::uint64_t NavMeshCache::Key(const NavGeometry& geometry, const BakeSettings& settings) {
    Hash hash;
    hash.Add(kBakeVersion);
    hash.Add(DT_NAVMESH_VERSION);
    for (float value :
         {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlopeDegrees,
          settings.cellSize, settings.cellHeight, settings.tileSize})
        hash.Add(value);
    hash.Add(geometry.vertices.size());
    hash.Add(geometry.vertices.data(), geometry.vertices.size() * sizeof(glm::vec3));
    hash.Add(geometry.indices.size());
    hash.Add(geometry.indices.data(), geometry.indices.size() * sizeof(std::uint32_t));
    hash.Add(geometry.area.has_value());
    if (const auto& a = geometry.area)
        for (float value : {a->minX, a->minZ, a->maxX, a->maxZ}) hash.Add(value);
    return hash.value();
}

std::filesystem::path NavMeshCache::FileFor(const NavGeometry& geometry,
                                            const BakeSettings& settings) const {
    return directory_ /
           fmt::format("{}{:016x}{}", kFilePrefix, Key(geometry, settings), kFileExtension);
}

bool NavMeshCache::Store(const NavGeometry& geometry, const BakeSettings& settings,
                         const NavMesh& mesh, std::string& problem) const {
    return WriteFile(FileFor(geometry, settings), Key(geometry, settings), mesh.Serialize(),
                     problem);
}

NavMeshCache::Result NavMeshCache::LoadOrBake(const NavGeometry& geometry,
                                              const BakeSettings& settings) const {
    const std::uint64_t key = Key(geometry, settings);
    const std::filesystem::path path = FileFor(geometry, settings);
    const char* problem = nullptr;
    if (!shipped_.empty()) {
        const std::filesystem::path file = shipped_ / path.filename();
        if (auto mesh = ReadMesh(file, key, problem)) return {std::move(mesh), Source::Shipped};
        // Shipped files are only ever read, so a bad one stays bad until the game is reinstalled.
        if (problem)
            LogWarning("nav: ignoring the navigation mesh {} that came with the game: {}",
                       file.string(), problem);
    }
    if (auto mesh = ReadMesh(path, key, problem)) return {std::move(mesh), Source::Cache};
    if (problem)
        LogWarning("nav: ignoring cached navigation mesh {}: {}; baking again", path.string(),
                   problem);

    Result result{NavMesh::Bake(geometry, settings), Source::Baked};
    if (!result.mesh) return result;
    std::string writeProblem;
    if (!WriteFile(path, key, result.mesh->Serialize(), writeProblem))
        LogWarning("nav: cannot keep the baked navigation mesh in {}: {}", path.string(),
                   writeProblem);
    return result;
}

}  // namespace engine::nav
