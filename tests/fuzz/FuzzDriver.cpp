// The stand-alone main of a fuzz target in the ordinary builds (no
// libFuzzer): runs the target on every corpus file, then on a fixed number
// of pseudo-random mutations of them (bytes flipped, set, inserted, erased,
// copied, and cuts), all drawn from one seed, so a run repeats exactly and
// a fault it finds shows again under the debugger.
//
//   fc-fuzz-<name> [--mutations N] [--seed S] [--keep FILE] PATH...
//
// PATH is a corpus file or a folder of them (read in name order). --keep
// writes each input to FILE before running it, so after a crash FILE holds
// the input that caused it. The target's own checks abort on a fault;
// sanitizers report theirs; the run ends 0 when every input passed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// A mutated input never grows beyond this. [bytes]
constexpr size_t kMaxInputBytes = 1u << 20;

struct Options {
    long mutations = 0;
    uint64_t seed = 1;
    std::string keep;
    std::vector<std::string> paths;
};

// splitmix64: small, fast, and the same sequence on every platform.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1 (n > 0).
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }

  private:
    uint64_t state_;
};

bool ReadFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--mutations" && hasValue) {
            o.mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--seed" && hasValue) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--keep" && hasValue) {
            o.keep = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            o.paths.push_back(a);
        }
    }
    return !o.paths.empty() && o.mutations >= 0;
}

bool LoadCorpus(const std::vector<std::string>& paths, std::vector<Bytes>& corpus) {
    for (const std::string& p : paths) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& e : std::filesystem::directory_iterator(p, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(p);
        }
        if (ec) {
            std::fprintf(stderr, "fuzz driver: cannot list %s: %s\n", p.c_str(),
                         ec.message().c_str());
            return false;
        }
        for (const auto& f : files) {
            corpus.emplace_back();
            if (!ReadFile(f, corpus.back())) {
                std::fprintf(stderr, "fuzz driver: cannot read %s\n", f.c_str());
                return false;
            }
        }
    }
    return !corpus.empty();
}

// Bytes that make parsers take their rarer paths.
uint8_t TrickyByte(Rng& rng) {
    static constexpr uint8_t kBytes[] = {0x00, 0xff, 0x7f, 0x80, '"', '\\', '{', '}', '[', ']',
                                         '<',  '>',  '&',  ';',  ',', ':',  '-', '.', 'e', '9'};
    return kBytes[rng.Below(sizeof kBytes)];
}

void MutateOnce(Bytes& b, const std::vector<Bytes>& corpus, Rng& rng) {
    const size_t at = b.empty() ? 0 : rng.Below(b.size() + 1);
    switch (rng.Below(7)) {
        case 0:  // one bit
            if (at < b.size()) b[at] ^= static_cast<uint8_t>(1u << rng.Below(8));
            break;
        case 1:  // one byte, any value or a tricky one
            if (at < b.size())
                b[at] = rng.Below(2) ? static_cast<uint8_t>(rng.Next()) : TrickyByte(rng);
            break;
        case 2:  // a few bytes inserted
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), 1 + rng.Below(8),
                     TrickyByte(rng));
            break;
        case 3: {  // a run erased
            const size_t n = std::min(b.size() - std::min(at, b.size()), 1 + rng.Below(64));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 4:  // cut short
            b.resize(at);
            break;
        case 5: {  // a run of this input copied elsewhere in it
            if (b.empty()) break;
            const size_t from = rng.Below(b.size());
            const size_t n = std::min(b.size() - from, 1 + rng.Below(256));
            const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(from),
                            b.begin() + static_cast<std::ptrdiff_t>(from + n));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
            break;
        }
        default: {  // a run of another corpus file spliced in
            const Bytes& other = corpus[rng.Below(corpus.size())];
            if (other.empty()) break;
            const size_t from = rng.Below(other.size());
            const size_t n = std::min(other.size() - from, 1 + rng.Below(256));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                     other.begin() + static_cast<std::ptrdiff_t>(from),
                     other.begin() + static_cast<std::ptrdiff_t>(from + n));
            break;
        }
    }
    if (b.size() > kMaxInputBytes) b.resize(kMaxInputBytes);
}

void Run(const Bytes& input, const std::string& keep) {
    if (!keep.empty()) {
        std::ofstream(keep, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(input.data()),
                   static_cast<std::streamsize>(input.size()));
    }
    // A copy of exactly the input's size, so a read past its end is caught.
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<size_t>(input.size(), 1)]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr, "usage: %s [--mutations N] [--seed S] [--keep FILE] CORPUS_FILE_OR_FOLDER...\n",
            argv[0]);
        return 2;
    }
    std::vector<Bytes> corpus;
    if (!LoadCorpus(options.paths, corpus)) {
        std::fprintf(stderr, "fuzz driver: no corpus files\n");
        return 2;
    }
    for (const Bytes& input : corpus) Run(input, options.keep);
    Rng rng(options.seed);
    for (long i = 0; i < options.mutations; ++i) {
        Bytes input = corpus[rng.Below(corpus.size())];
        for (size_t n = 1 + rng.Below(4); n > 0; --n) MutateOnce(input, corpus, rng);
        Run(input, options.keep);
    }
    std::printf("fuzz driver: %zu corpus files and %ld mutations ran clean (seed %llu)\n",
                corpus.size(), options.mutations, static_cast<unsigned long long>(options.seed));
    return 0;
}
