/*
 * Gathers the events and frame lengths of a running main loop into passes, writes them as text,
 * and reads such text back under strict checks. While recording, BeginPass opens a pass, Add fills
 * it and MarkFrame closes it, folding quiet frames of equal length together. The writer turns each
 * event into one line through EventLine, and the reader undoes this with EventOf, so the two must
 * change together. Reading runs in file order: RecordReader hands out numbered lines, RecordLine
 * splits and range-checks one of them, ReadHeader takes the fixed opening lines, and ReadPasses
 * collects events until a "frame" or "pause" line ends their pass. The first fault stops the
 * reading and its message travels back up through the shared error string.
 */
#include "engine/window/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/DataFile.h"

namespace fc {

void InputRecording::BeginPass() {
    // A pass that ran nothing and saw nothing (paused passes in the
    // background, or a loop that stopped) is taken over by the next one.
    if (!passes.empty() && !passes.back().framed && passes.back().events.empty()) return;
    // RecordedPass starts with framed true, which suits a finished pass. An open one must be
    // false, or Current would take it for closed and start another.
    RecordedPass next;
    next.framed = false;
    passes.push_back(std::move(next));
}

// Gives the open pass, starting one when the list is empty or the last pass already ran its frame,
// so Add and MarkFrame also work without a BeginPass before them. The reference is good until the
// next pass is pushed, since that may move the vector's elements.
RecordedPass& InputRecording::Current() {
    if (passes.empty() || passes.back().framed) BeginPass();
    return passes.back();
}

void InputRecording::Add(const PlatformEvent& e) {
    RecordedPass& pass = Current();
    if (pass.events.size() >= kMaxEventsPerPass) return;  // a replay would refuse more
    // The copy still holds the caller's name pointers. Both are swapped for strings this recording
    // owns, so the caller's may go away after the call. Null becomes an empty string, which lets
    // EventLine append a name without testing it.
    PlatformEvent kept = e;
    kept.key = Name(e.key != nullptr ? e.key : "");
    kept.padControl = Name(e.padControl != nullptr ? e.padControl : "");
    pass.events.push_back(kept);
}

// Closes the open pass with its length, then tries to fold it into the one before. A pass with
// events stays separate, because its events belong before exactly one frame.
void InputRecording::MarkFrame(float seconds) {
    RecordedPass& pass = Current();
    pass.framed = true;
    pass.seconds = seconds;
    // Quiet frames of one length are kept as one pass: the recording of a
    // headless hour stays small.
    if (!pass.events.empty() || passes.size() < 2) return;
    RecordedPass& before = passes[passes.size() - 2];
    // The lengths are compared by their bits, so 0.0 and -0.0 count as different and a folded
    // frame replays with precisely the length it had. The repeat limit is the one EndOfPass
    // accepts.
    const bool same = before.framed && before.events.empty() &&
                      std::memcmp(&before.seconds, &seconds, sizeof seconds) == 0 &&
                      before.repeat < static_cast<uint32_t>(kMaxRecordedFrames);
    if (!same) return;
    // Three quiet frames of 0.016 end as one pass: the first is kept with repeat 1, the second
    // raises it to 2 and is dropped, the third raises it to 3. Dropping the last element leaves
    // the reference to the one before it valid.
    ++before.repeat;
    passes.pop_back();
}

long InputRecording::FrameCount() const {
    long frames = 0;
    for (const RecordedPass& p : passes) {
        // Passes without a frame also carry repeat 1, so they have to be left out here or the
        // "frames" line would not match what EndOfPass adds up.
        if (p.framed) frames += static_cast<long>(p.repeat);
    }
    return frames;
}

// Each distinct name is stored once. A std::set keeps its nodes in place when others are added and
// when the set itself is moved, so the returned pointer lasts as long as the recording's names do.
// The set's transparent comparison lets the lookup run without building a std::string.
const char* InputRecording::Name(std::string_view name) {
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return it->c_str();
}

// ---------------------------------------------------------------- writing

namespace {

// The shortest text that reads back to the same float.
std::string FloatText(float v) {
    // The shortest form of a float needs far fewer than 32 characters. to_chars ignores the
    // locale, so the decimal sign is a point on every machine, as from_chars expects in Real.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

const char* PhaseWord(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Down:
            return "down";
        case PointerPhase::Move:
            return "move";
        case PointerPhase::Up:
            return "up";
    }
    return "down";
}

// Gives the line for one event, without its newline. Names come last on their lines because they
// may contain spaces: the reader takes the whole rest of the line as the name.
std::string EventLine(const PlatformEvent& e) {
    const std::string pad = std::to_string(e.padId);
    const std::string pos = FloatText(e.position.x) + " " + FloatText(e.position.y);
    switch (e.kind) {
        case PlatformEventKind::Quit:
            return "quit";
        case PlatformEventKind::Background:
            return "background";
        case PlatformEventKind::Foreground:
            return "foreground";
        case PlatformEventKind::FocusLost:
            return "focuslost";
        case PlatformEventKind::GraphicsReset:
            return "graphicsreset";
        case PlatformEventKind::Pointer:
            return "pointer " + std::to_string(e.pointerId) + " " + PhaseWord(e.phase) + " " + pos;
        case PlatformEventKind::PointerMotion:
            return "motion " + std::to_string(e.pointerId) + " " + pos;
        // A repeat is tested before the direction, since it has its own word. KeyEventOf turns
        // "repeat" back into both keyDown and keyRepeat.
        case PlatformEventKind::Key:
            return std::string("key ") +
                   (e.keyRepeat ? "repeat"
                    : e.keyDown ? "down"
                                : "up") +
                   " " + e.key;
        case PlatformEventKind::Resized:
            return "resized " + FloatText(e.size.x) + " " + FloatText(e.size.y) + " " +
                   FloatText(e.drawableSize.x) + " " + FloatText(e.drawableSize.y);
        case PlatformEventKind::PadAdded:
            return "padadded " + pad;
        case PlatformEventKind::PadRemoved:
            return "padremoved " + pad;
        case PlatformEventKind::PadButton:
            return "padbutton " + pad + (e.keyDown ? " down " : " up ") + e.padControl;
        case PlatformEventKind::PadAxis:
            return "padaxis " + pad + " " + FloatText(e.padValue) + " " + e.padControl;
    }
    return "quit";
}

}  // namespace

bool WriteInputRecording(const std::string& path, const InputRecording& r, std::string& error) {
    // Binary mode keeps each '\n' a single byte on every platform, so the same recording gives the
    // same file everywhere.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    // ReadHeader expects these lines in exactly this order. The frame and pass totals stand ahead
    // of the passes so that the reader can notice a file that lost or gained some.
    out << kInputRecordingMagic << ' ' << kInputRecordingVersion << '\n'
        << "seed " << r.seed << '\n'
        << "mission " << r.mission << '\n'
        << "level" << (r.levelFile.empty() ? "" : " " + r.levelFile) << '\n'
        << "window " << FloatText(r.windowSize.x) << ' ' << FloatText(r.windowSize.y) << '\n'
        << "frames " << r.FrameCount() << '\n'
        << "passes " << r.passes.size() << '\n';
    for (const RecordedPass& p : r.passes) {
        for (const PlatformEvent& e : p.events) out << EventLine(e) << '\n';
        // The pass line follows its events, because the reader collects events until it meets this
        // line. A last pass still open when the recording is written comes out as "pause".
        if (p.framed) {
            out << "frame " << FloatText(p.seconds) << ' ' << p.repeat << '\n';
        } else {
            out << "pause\n";
        }
    }
    out << "end\n";
    // Buffered text may reach the disk only on closing, so a full disk can show up here. The
    // stream is therefore tested after close, not before.
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- reading

namespace {

// One line split at single spaces, and the faults that name it.
class RecordLine {
  public:
    // Keeps a reference to the file name and views into the text, so both must outlive the line.
    // Every space separates: "a  b" gives "a", an empty word and "b", and stray spaces thus fail
    // the word counts. Empty text gives one empty word, so there is always at least one.
    RecordLine(const std::string& file, int number, std::string_view text)
        : file_(file), number_(number), text_(text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t space = text.find(' ', start);
            if (space == std::string_view::npos) space = text.size();
            words_.push_back(text.substr(start, space - start));
            start = space + 1;
        }
    }

    size_t Count() const { return words_.size(); }
    // An index past the end gives an empty word, which Whole and Real refuse, so callers may ask
    // for a word before checking the count.
    std::string_view Word(size_t i) const { return i < words_.size() ? words_[i] : ""; }
    // Everything after the first `n` words.
    std::string_view Rest(size_t n) const {
        // Each skipped word counts its length plus one space. For "key down Left Shift" and n = 2
        // that is 4 + 5 = 9, leaving "Left Shift". For a bare "level" and n = 1 it is 6, past the
        // 5 characters, hence the check before substr, which would throw.
        size_t at = 0;
        for (size_t i = 0; i < n && i < words_.size(); ++i) at += words_[i].size() + 1;
        return at <= text_.size() ? text_.substr(at) : std::string_view();
    }

    // Always returns false, so that a caller can report a fault and leave in one statement.
    bool Fail(std::string_view field, const std::string& reason, std::string& error) const {
        error =
            file_ + ": line " + std::to_string(number_) + ": " + std::string(field) + ": " + reason;
        return false;
    }
    // Exactly `n` words, else a fault naming `field`.
    bool Words(size_t n, std::string_view field, std::string& error) const {
        // The word that names the line is included in n but not in the message: "quit now" checked
        // against 1 reads "takes 0 values, has 1".
        if (words_.size() == n) return true;
        return Fail(
            field,
            "takes " + std::to_string(n - 1) + " values, has " + std::to_string(words_.size() - 1),
            error);
    }

    // Reads word i as an integer within min..max, both included. The parse must use up the whole
    // word, so "12x" fails, and a number too large for T fails as not being a whole number. `out`
    // keeps its old value on a fault.
    template <class T>
    bool Whole(size_t i, std::string_view field, T min, T max, T& out, std::string& error) const {
        std::string_view w = Word(i);
        T value{};
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (w.empty() || ec != std::errc() || end != w.data() + w.size())
            return Fail(field, "not a whole number: '" + std::string(w) + "'", error);
        if (value < min || value > max)
            return Fail(
                field,
                std::string(w) + " is outside " + std::to_string(min) + ".." + std::to_string(max),
                error);
        out = value;
        return true;
    }

    bool Real(size_t i, std::string_view field, float min, float max, float& out,
              std::string& error) const {
        std::string_view w = Word(i);
        float value = 0.0f;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // from_chars accepts "inf" and "nan". NaN has to be caught here, because both comparisons
        // of the range check below are false for it and would let it through.
        if (w.empty() || ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value))
            return Fail(field, "not a finite number: '" + std::string(w) + "'", error);
        if (value < min || value > max)
            return Fail(field,
                        std::string(w) + " is outside " + FloatText(min) + ".." + FloatText(max),
                        error);
        out = value;
        return true;
    }

    // A key, button or axis name: the rest of the line after `n` words.
    bool Name(size_t n, std::string_view field, InputRecording& into, const char*& out,
              std::string& error) const {
        std::string_view name = Rest(n);
        if (name.empty() || name.size() > kMaxRecordedNameLength)
            return Fail(field,
                        "a name of 1 to " + std::to_string(kMaxRecordedNameLength) + " characters",
                        error);
        for (char c : name) {
            // Where char is signed, bytes from 0x80 up are negative and fall under the first test;
            // where it is unsigned, the second catches them. A space is 0x20 and passes.
            if (c < 0x20 || c > 0x7e) return Fail(field, "not a printable name", error);
        }
        // The view points into the file's text, which is freed once reading ends, so the event
        // gets the recording's own copy.
        out = into.Name(name);
        return true;
    }

  private:
    const std::string& file_;
    int number_;
    std::string_view text_;
    std::vector<std::string_view> words_;
};

bool Phase(const RecordLine& l, size_t i, PointerPhase& out, std::string& error) {
    std::string_view w = l.Word(i);
    if (w == "down") {
        out = PointerPhase::Down;
    } else if (w == "move") {
        out = PointerPhase::Move;
    } else if (w == "up") {
        out = PointerPhase::Up;
    } else {
        return l.Fail("pointer phase", "not down, move or up: '" + std::string(w) + "'", error);
    }
    return true;
}

bool Position(const RecordLine& l, size_t i, Vec2& out, std::string& error) {
    const float m = kMaxRecordedCoordinate;
    return l.Real(i, "pointer x", -m, m, out.x, error) &&
           l.Real(i + 1, "pointer y", -m, m, out.y, error);
}

constexpr int64_t kAnyId = std::numeric_limits<int64_t>::max();
constexpr int32_t kAnyPad = std::numeric_limits<int32_t>::max();

bool PointerEventOf(const RecordLine& l, PlatformEvent& e, std::string& error) {
    e.kind = PlatformEventKind::Pointer;
    return l.Words(5, "pointer", error) &&
           l.Whole<int64_t>(1, "pointer id", -kAnyId, kAnyId, e.pointerId, error) &&
           Phase(l, 2, e.phase, error) && Position(l, 3, e.position, error);
}

// The number of words is not checked, because a key name may contain spaces. Name refuses a
// missing one.
bool KeyEventOf(const RecordLine& l, InputRecording& into, PlatformEvent& e, std::string& error) {
    e.kind = PlatformEventKind::Key;
    std::string_view dir = l.Word(1);
    if (dir != "down" && dir != "up" && dir != "repeat")
        return l.Fail("key direction", "not down, up or repeat: '" + std::string(dir) + "'", error);
    e.keyDown = dir != "up";
    e.keyRepeat = dir == "repeat";
    return l.Name(2, "key name", into, e.key, error);
}

bool SizeOf(const RecordLine& l, size_t i, std::string_view field, Vec2& out, std::string& error) {
    return l.Real(i, field, 1.0f, kMaxWindowPixels, out.x, error) &&
           l.Real(i + 1, field, 1.0f, kMaxWindowPixels, out.y, error);
}

// Handles the four pad lines that EventOf sends here. The last branch takes whatever is left as
// "padaxis", so a new pad word needs its own branch before it.
bool PadEventOf(const RecordLine& l, InputRecording& into, PlatformEvent& e, std::string& error) {
    std::string_view w = l.Word(0);
    if (!l.Whole<int32_t>(1, "pad id", -kAnyPad, kAnyPad, e.padId, error)) return false;
    if (w == "padadded" || w == "padremoved") {
        e.kind = w == "padadded" ? PlatformEventKind::PadAdded : PlatformEventKind::PadRemoved;
        return l.Words(2, w, error);
    }
    if (w == "padbutton") {
        e.kind = PlatformEventKind::PadButton;
        std::string_view dir = l.Word(2);
        if (dir != "down" && dir != "up")
            return l.Fail("pad button direction", "not down or up: '" + std::string(dir) + "'",
                          error);
        e.keyDown = dir == "down";
        return l.Name(3, "pad button name", into, e.padControl, error);
    }
    e.kind = PlatformEventKind::PadAxis;
    return l.Real(2, "pad axis value", -1.0f, 1.0f, e.padValue, error) &&
           l.Name(3, "pad axis name", into, e.padControl, error);
}

// One event line into `e`; false with `error` when it is not one.
bool EventOf(const RecordLine& l, InputRecording& into, PlatformEvent& e, std::string& error) {
    // Starts from a fresh event, so that fields a line does not mention hold their defaults and
    // nothing of an earlier event.
    e = PlatformEvent{};
    std::string_view w = l.Word(0);
    struct Plain {
        const char* word;
        PlatformEventKind kind;
    };
    for (Plain p : {Plain{"quit", PlatformEventKind::Quit},
                    Plain{"background", PlatformEventKind::Background},
                    Plain{"foreground", PlatformEventKind::Foreground},
                    Plain{"focuslost", PlatformEventKind::FocusLost},
                    Plain{"graphicsreset", PlatformEventKind::GraphicsReset}}) {
        if (w != p.word) continue;
        e.kind = p.kind;
        return l.Words(1, w, error);
    }
    if (w == "pointer") return PointerEventOf(l, e, error);
    if (w == "motion") {
        e.kind = PlatformEventKind::PointerMotion;
        // The line carries no phase for a motion, so it is set here.
        e.phase = PointerPhase::Move;
        return l.Words(4, "motion", error) &&
               l.Whole<int64_t>(1, "pointer id", -kAnyId, kAnyId, e.pointerId, error) &&
               Position(l, 2, e.position, error);
    }
    if (w == "key") return KeyEventOf(l, into, e, error);
    if (w == "resized") {
        e.kind = PlatformEventKind::Resized;
        return l.Words(5, "resized", error) && SizeOf(l, 1, "window size", e.size, error) &&
               SizeOf(l, 3, "drawable size", e.drawableSize, error);
    }
    if (w == "padadded" || w == "padremoved" || w == "padbutton" || w == "padaxis")
        return PadEventOf(l, into, e, error);
    return l.Fail("event", "unknown kind '" + std::string(w) + "'", error);
}

// Reads the lines of a recording's text one by one.
class RecordReader {
  public:
    RecordReader(const std::string& file, std::string_view text) : file_(file), text_(text) {}

    // The next line, or false at the end of the text.
    bool Next(std::string_view& line) {
        // A newline at the very end of the text starts no further line: after "end\n" the position
        // is 4, the size of the text, and this returns false. A last line without a newline is
        // still read.
        if (at_ >= text_.size()) return false;
        size_t nl = text_.find('\n', at_);
        if (nl == std::string_view::npos) nl = text_.size();
        line = text_.substr(at_, nl - at_);
        at_ = nl + 1;
        ++number_;
        return true;
    }
    // The next line, which must start with `word`; false with `error` otherwise.
    bool Expect(std::string_view word, std::string_view& line, std::string& error) {
        // Next leaves the line number alone when it fails, so the message names the last line that
        // exists.
        if (!Next(line))
            return Fail(word, "missing: the file ends after line " + std::to_string(number_),
                        error);
        if (RecordLine(file_, number_, line).Word(0) != word)
            return Fail(word, "expected here, found '" + std::string(line.substr(0, 40)) + "'",
                        error);
        return true;
    }
    bool Fail(std::string_view field, const std::string& reason, std::string& error) const {
        // An empty file's fault lies on its first line.
        return RecordLine(file_, std::max(number_, 1), "").Fail(field, reason, error);
    }
    int Number() const { return number_; }

  private:
    const std::string& file_;
    std::string_view text_;
    size_t at_ = 0;
    int number_ = 0;
};

bool ReadHeader(RecordReader& in, const std::string& file, InputRecording& out, long& frames,
                size_t& passes, std::string& error) {
    std::string_view text;
    const std::string magic = kInputRecordingMagic;
    const bool read = in.Next(text);
    // The magic itself contains spaces, so it is compared as a prefix instead of by words. It must
    // be followed by a space or the end of the line; longer text that merely begins alike is
    // refused.
    if (!read || (text != magic && text.substr(0, magic.size() + 1) != magic + " "))
        return in.Fail("magic", "not a forward-cover input recording", error);
    int version = 0;
    // The version starts after the 29 characters of the magic and one space. With the magic alone,
    // the min keeps substr within the text, and the empty word left over is reported as a bad
    // version number.
    RecordLine first(file, in.Number(), text.substr(std::min(text.size(), magic.size() + 1)));
    if (!first.Words(1, "version", error) ||
        !first.Whole(0, "version", 0, std::numeric_limits<int>::max(), version, error))
        return false;
    // Checked before the other lines are read, so a file of another version is reported as such
    // and not as a fault in some later line.
    if (version != kInputRecordingVersion)
        return first.Fail("version",
                          std::to_string(version) + " is not the version read here (" +
                              std::to_string(kInputRecordingVersion) + ")",
                          error);
    if (!in.Expect("seed", text, error)) return false;
    RecordLine seed(file, in.Number(), text);
    if (!seed.Words(2, "seed", error) ||
        !seed.Whole<uint32_t>(1, "seed", 0u, std::numeric_limits<uint32_t>::max(), out.seed, error))
        return false;
    if (!in.Expect("mission", text, error)) return false;
    RecordLine mission(file, in.Number(), text);
    if (!mission.Words(2, "mission", error) ||
        !mission.Whole(1, "mission", 1, kMaxRecordedMission, out.mission, error))
        return false;
    if (!in.Expect("level", text, error)) return false;
    // Takes the whole rest of the line, so a path with spaces stays in one piece, and copies it
    // because the text does not outlive the read.
    out.levelFile = std::string(RecordLine(file, in.Number(), text).Rest(1));
    if (!in.Expect("window", text, error)) return false;
    RecordLine window(file, in.Number(), text);
    if (!window.Words(3, "window", error) || !SizeOf(window, 1, "window", out.windowSize, error))
        return false;
    if (!in.Expect("frames", text, error)) return false;
    RecordLine f(file, in.Number(), text);
    if (!f.Words(2, "frames", error) ||
        !f.Whole(1, "frames", 0L, kMaxRecordedFrames, frames, error))
        return false;
    if (!in.Expect("passes", text, error)) return false;
    RecordLine p(file, in.Number(), text);
    return p.Words(2, "passes", error) &&
           p.Whole<size_t>(1, "passes", 0, static_cast<size_t>(kMaxRecordedFrames), passes, error);
}

// The line that ends a pass ("frame" or "pause") into `pass`.
bool EndOfPass(const RecordLine& l, RecordedPass& pass, long& frames, std::string& error) {
    if (l.Word(0) == "pause") {
        pass.framed = false;
        return l.Words(1, "pause", error);
    }
    pass.framed = true;
    if (!l.Words(3, "frame", error) ||
        !l.Real(1, "frame seconds", 0.0f, kMaxRecordedFrameSeconds, pass.seconds, error) ||
        !l.Whole<uint32_t>(2, "frame repeat", 1u, static_cast<uint32_t>(kMaxRecordedFrames),
                           pass.repeat, error))
        return false;
    if (!pass.events.empty() && pass.repeat != 1)
        return l.Fail("frame repeat", "a pass with events runs once", error);
    // The total was within the limit before and one repeat is at most the limit, so the sum
    // reaches at most 120,000,000 and fits even a 32-bit long before the next check refuses it.
    frames += static_cast<long>(pass.repeat);
    if (frames > kMaxRecordedFrames)
        return l.Fail("frames", "more than " + std::to_string(kMaxRecordedFrames), error);
    return true;
}

bool ReadPasses(RecordReader& in, const std::string& file, InputRecording& out, long frames,
                size_t passes, std::string& error) {
    long framesRead = 0;
    // The pass being collected. It lives outside the loop because its events arrive on lines of
    // their own before the line that closes it.
    RecordedPass pass;
    std::string_view text;
    while (in.Next(text)) {
        RecordLine l(file, in.Number(), text);
        std::string_view w = l.Word(0);
        if (w == "end") {
            // Events still waiting here belong to no pass, since neither "frame" nor "pause"
            // followed them.
            if (!pass.events.empty()) return l.Fail("end", "events after the last frame", error);
            if (out.passes.size() != passes)
                return l.Fail("passes",
                              std::to_string(out.passes.size()) + " passes, " +
                                  std::to_string(passes) + " said",
                              error);
            if (framesRead != frames)
                return l.Fail(
                    "frames",
                    std::to_string(framesRead) + " frames, " + std::to_string(frames) + " said",
                    error);
            if (in.Next(text)) return in.Fail("end", "text after the end", error);
            return true;
        }
        if (w == "frame" || w == "pause") {
            // Tested before a pass is added, so a file cannot grow the list beyond its own header.
            // The comparison at "end" is then left to find too few.
            if (out.passes.size() >= passes)
                return l.Fail("passes", "more than the " + std::to_string(passes) + " said", error);
            if (!EndOfPass(l, pass, framesRead, error)) return false;
            out.passes.push_back(std::move(pass));
            // A moved-from pass keeps its plain fields, such as seconds and repeat, so it is
            // replaced by a new one before the next events are collected.
            pass = RecordedPass{};
            continue;
        }
        // The same limit at which Add stops keeping events, so a pass filled through Add fits.
        if (pass.events.size() >= kMaxEventsPerPass)
            return l.Fail("event", "more than " + std::to_string(kMaxEventsPerPass) + " in a pass",
                          error);
        PlatformEvent e;
        if (!EventOf(l, out, e, error)) return false;
        pass.events.push_back(e);
    }
    return in.Fail(
        "end", "missing: the file is cut short after line " + std::to_string(in.Number()), error);
}

}  // namespace

bool ReadInputRecording(const std::string& path, InputRecording& out, std::string& error) {
    // Whatever `out` held is dropped first, along with the names its old events pointed to. After
    // a fault it may hold the part read so far, so it is of use only when this returns true.
    out = InputRecording{};
    std::string text;
    std::vector<std::string> errors;
    if (!ReadDataFile(path, path, text, errors)) {
        error = errors.empty() ? path + ": cannot be read" : errors.front();
        return false;
    }
    RecordReader in(path, text);
    long frames = 0;
    size_t passes = 0;
    if (!ReadHeader(in, path, out, frames, passes, error)) return false;
    return ReadPasses(in, path, out, frames, passes, error);
}

}  // namespace fc
