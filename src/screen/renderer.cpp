// The renderer: terminfo entry, colour depth, alternate screen, one write per frame.
#include "screen/renderer.h"

#include "platform/file_ops.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>
#include <utility>

namespace brask {
namespace {

bool utf8Codeset() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

} // namespace

bool ensureUtf8Locale() {
    if (std::setlocale(LC_CTYPE, "") && utf8Codeset()) return true;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && utf8Codeset()) return true;
    return std::setlocale(LC_CTYPE, "en_US.UTF-8") && utf8Codeset();
}

ColourDepth chooseColourDepth(int colours, bool noColour, bool trueColour) {
    if (noColour || colours < 8) return ColourDepth::Monochrome;
    if (colours >= 0x1000000) return ColourDepth::VgaDirect;
    if (colours >= 256 && trueColour) return ColourDepth::Vga256;
    if (colours >= 16) return ColourDepth::Ansi16;
    return ColourDepth::Ansi8;
}

std::unique_ptr<Renderer> Renderer::create(const std::string& term, std::FILE* out, bool noColour,
                                           bool trueColour) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->entry_ = TerminfoEntry::load(term, fileno(out));
    if (!r->entry_) return nullptr;
    r->out_ = out;
    const TerminalCaps& caps = r->entry_->caps();
    // Without cursor addressing every frame would come out as one garbled line.
    if (caps.cup.empty() || caps.hardCopy) {
        r->showsScreen_ = false;
        r->ended_ = true; // nothing was started on the terminal, so nothing is ended there
        return r;
    }
    int colours = caps.setaf.empty() || caps.setab.empty() ? 0 : caps.colours;
    r->depth_ = chooseColourDepth(colours, noColour, trueColour);
    r->painter_ = std::make_unique<FramePainter>(caps, r->depth_);
    r->size_ = {caps.entryColumns > 0 ? caps.entryColumns : 80,
                caps.entryLines > 0 ? caps.entryLines : 25};
    r->painter_->setTerminalSize(r->size_);
    // The program's screen is the alternate one from the start, entered with the first frame.
    r->pending_ = caps.smcup;
    return r;
}

Renderer::~Renderer() {
    end();
}

void Renderer::end() {
    if (ended_ || !painter_) return;
    ended_ = true;
    std::string bytes = painter_->releaseBytes();
    if (!onNormalScreen_) bytes += entry_->caps().rmcup;
    send(bytes + ownCursor_); // the terminal's own cursor shape
}

std::string Renderer::capability(const char* name) {
    return TerminfoEntry::capability(name);
}

void Renderer::writeRaw(const std::string& bytes) {
    // What comes before the first frame (the terminal's modes) goes out with it, in its write.
    if (!drawn_ && !ended_) {
        pending_ += bytes;
        return;
    }
    send(bytes);
}

void Renderer::send(std::string bytes) {
    if (!pending_.empty()) bytes = std::exchange(pending_, {}) + bytes;
    if (bytes.empty() || !out_) return;
    std::fflush(out_);
    ++writes_;
    (void)writeAll(fileno(out_), bytes); // a terminal that takes nothing more has gone
}

void Renderer::resize(ScreenSize size) {
    size_ = {std::max(size.columns, 1), std::max(size.rows, 1)};
    if (painter_) painter_->setTerminalSize(size_);
}

void Renderer::invalidate() {
    if (painter_) painter_->invalidate();
}

void Renderer::showNormalScreen() {
    if (onNormalScreen_ || ended_) return;
    send(painter_->releaseBytes() + entry_->caps().rmcup + ownCursor_);
    onNormalScreen_ = true;
}

void Renderer::resumeScreen() {
    if (ended_) return;
    onNormalScreen_ = true;
    painter_->releaseBytes(); // the terminal's attributes and cursor are its own again
}

void Renderer::draw(const CellBuffer& frame, CursorState cursor) {
    if (ended_) return;
    std::string bytes;
    if (onNormalScreen_) {
        bytes += entry_->caps().smcup;
        onNormalScreen_ = false;
        painter_->invalidate();
        painter_->forgetCursor();
    }
    bytes += painter_->paint(frame, cursor);
    drawn_ = true;
    send(std::move(bytes));
}

} // namespace brask
