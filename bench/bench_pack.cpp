// Reading a pack of 2,000 small text entries against zlib's own uncompress of the same blobs
// held in memory: the ratio is what the pack layer (index, lookup, file reads, allocations,
// checks) costs on top of inflation itself. Two references are measured: inflating into one
// buffer that stays in the cache (the strictest), and into a new buffer per entry, which is
// what any stream that owns its content pays for the fresh memory it writes.
#include "engine/res/file_system.h"
#include "engine/res/pack_file.h"
#include "tools/ppk/pack_writer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ENTRY_COUNT = 2000;
constexpr double GOAL = 1.15;

// The pack on disk and the same entries compressed in memory.
class TPackFixture {
public:
    TPackFixture() {
        std::string pattern = (fs::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        directory = pattern;
        // The file system looks for each name on disk first; let it look in an empty place.
        fs::current_path(directory);
        packPath = directory + "/Datos.ppk";
        FILE* file = std::fopen(packPath.c_str(), "wb");
        if (file == nullptr) {
            std::perror("fopen");
            std::exit(1);
        }
        TPackWriter writer(file);
        uint32_t state = 12345;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return (state >> 16) & 0x7FFF;
        };
        static const char* const words[] = {
            "Vorn",    "salta", "corre", "caracol", "piedra", "boomerang", "Decorado",
            "Entidad", "agua",  "arena", "pinchos", "huevo",  "marciano",  "plataforma",
            "muelle",  "valle", "0",     "12",      "256",    "-40",       "\n"};
        for (int i = 0; i < ENTRY_COUNT; ++i) {
            const size_t size = 300 + next() % 3700; // a few hundred bytes to a few KB
            std::string text;
            while (text.size() < size) {
                text += words[next() % std::size(words)];
                text += ' ';
            }
            text.resize(size);
            char name[64];
            std::snprintf(name, sizeof name, "Mapas\\Zona%02d\\Trozo%04d.txt", i % 20, i);
            writer.AddEntry(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
            names.emplace_back(name);
            unpackedSizes.push_back(text.size());
            uLongf packedSize = compressBound(text.size());
            std::vector<uint8_t> packed(packedSize);
            compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                      text.size(), Z_BEST_COMPRESSION);
            packed.resize(packedSize);
            blobs.push_back(std::move(packed));
        }
        std::fclose(file);
    }
    ~TPackFixture() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    TPackFixture(const TPackFixture&) = delete;
    TPackFixture& operator=(const TPackFixture&) = delete;

    std::string directory;
    std::string packPath;
    std::vector<std::string> names;
    std::vector<size_t> unpackedSizes;
    std::vector<std::vector<uint8_t>> blobs;
};

TPackFixture& Fixture() {
    static TPackFixture fixture;
    return fixture;
}

// The references: every blob inflated into one buffer that stays hot in the cache, and every
// blob inflated into a buffer of its own, as a stream that owns its content must be.
size_t InflateAll(const TPackFixture& fixture, std::vector<uint8_t>& buffer) {
    size_t total = 0;
    for (const std::vector<uint8_t>& blob : fixture.blobs) {
        uLongf produced = buffer.size();
        uncompress(buffer.data(), &produced, blob.data(), blob.size());
        total += produced;
    }
    return total;
}

size_t InflateEachIntoItsOwn(const TPackFixture& fixture, std::vector<uint8_t>& buffer) {
    size_t total = 0;
    for (size_t i = 0; i < fixture.blobs.size(); ++i) {
        std::unique_ptr<uint8_t[]> own(new uint8_t[fixture.unpackedSizes[i]]);
        uLongf produced = fixture.unpackedSizes[i];
        uncompress(own.get(), &produced, fixture.blobs[i].data(), fixture.blobs[i].size());
        total += produced;
        buffer[0] = own[0];
    }
    return total;
}

// Opens the pack and reads every entry, as a loader would.
size_t ReadPack(const TPackFixture& fixture, std::vector<uint8_t>& buffer) {
    TPackFile pack(fixture.packPath.c_str());
    size_t total = 0;
    for (const std::string& name : fixture.names) {
        auto stream = pack.Open(name.c_str());
        total += static_cast<size_t>(stream->Read(buffer.data(), stream->GetSize()));
    }
    return total;
}

// The same through the file system, which looks on disk before it asks the pack.
size_t ReadThroughFileSystem(const TPackFixture& fixture, std::vector<uint8_t>& buffer) {
    TFileSystem files;
    files.AddSearchPath("");
    files.AddPack(fixture.packPath.c_str());
    size_t total = 0;
    for (const std::string& name : fixture.names) {
        auto stream = files.Open(name.c_str(), "rb");
        total += static_cast<size_t>(stream->Read(buffer.data(), stream->GetSize()));
    }
    return total;
}

// Accumulated over every run of a benchmark, for the summary printed at the end.
struct TRatio {
    double measured = 0;
    double reference = 0;      // one reused buffer
    double referenceOwned = 0; // a buffer per entry
};

using ReadFunction = size_t (*)(const TPackFixture&, std::vector<uint8_t>&);

// The thread's processor time, system calls included: a busy machine that takes the processor
// away in the middle of a pass does not count against either side.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The reader and the references take turns inside each iteration, so whatever else the
// machine does weighs on all alike; the iteration time reported is the reader's.
void CompareWithInflate(benchmark::State& state, ReadFunction read, TRatio& ratio) {
    const TPackFixture& fixture = Fixture();
    std::vector<uint8_t> buffer(8192);
    TRatio run;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        benchmark::DoNotOptimize(InflateAll(fixture, buffer));
        const double inflated = ThreadSeconds();
        benchmark::DoNotOptimize(InflateEachIntoItsOwn(fixture, buffer));
        const double owned = ThreadSeconds();
        benchmark::DoNotOptimize(read(fixture, buffer));
        const double end = ThreadSeconds();
        run.reference += inflated - start;
        run.referenceOwned += owned - inflated;
        run.measured += end - owned;
        state.SetIterationTime(end - owned);
    }
    ratio.measured += run.measured;
    ratio.reference += run.reference;
    ratio.referenceOwned += run.referenceOwned;
    state.counters["ratio"] = run.measured / run.reference;
    state.counters["ratio_owned"] = run.measured / run.referenceOwned;
    state.counters["inflate_ms"] = run.reference * 1000 / static_cast<double>(state.iterations());
}

TRatio packRatio;
TRatio fileSystemRatio;

void BM_PackReadVsInflate(benchmark::State& state) {
    CompareWithInflate(state, ReadPack, packRatio);
}
BENCHMARK(BM_PackReadVsInflate)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_FileSystemReadVsInflate(benchmark::State& state) {
    CompareWithInflate(state, ReadThroughFileSystem, fileSystemRatio);
}
BENCHMARK(BM_FileSystemReadVsInflate)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void PrintRatio(const char* what, const TRatio& ratio) {
    if (ratio.reference > 0) {
        std::printf("%s\n  / uncompress into one reused buffer:   %.3f (goal <= %.2f)\n"
                    "  / uncompress into a buffer per entry:  %.3f (goal <= %.2f)\n",
                    what, ratio.measured / ratio.reference, GOAL,
                    ratio.measured / ratio.referenceOwned, GOAL);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Fixture(); // built once, before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    PrintRatio("open the pack and read every entry (TPackFile)", packRatio);
    PrintRatio("the same through TFileSystem (disk looked at first)", fileSystemRatio);
    return 0;
}
