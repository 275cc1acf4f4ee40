#pragma once
// Files the window saves: a document the page opens (a PDF or an image it
// fetched, then handed to the system's viewer) and every file the page saves
// (a link with a download name). The shell decides where each goes: the
// user's downloads folder, under a cleaned name, next to what is there and
// never over it. Plain rules, no toolkit.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/path_service.hpp"

namespace lom::shell {

// The one rule for a saved file's name, the page's cleaned or not: a plain
// name inside one folder (no separators, no controls, no line or paragraph
// separators, no default-ignorable code points, a look-alike dot as ".", no
// leading dots, no trailing dots or spaces, a run of blanks as one space), what Windows refuses (<>:"|?*) as "_" and a
// device name ("CON.pdf") behind a "_", at most 200 bytes with its extension
// kept; nullopt when nothing usable is left.
std::optional<std::string> clean_file_name(std::string_view name);

// The file name a page's object URL carries after "#" (percent-encoded), cleaned.
std::optional<std::string> opened_document_name(std::string_view fragment);

// Whether a file of this name is one the system's viewer may be given: a PDF
// or a raster image by its extension, never a program, a script or markup.
bool viewer_may_open(std::string_view name);

// The name of the n-th copy: "stem (n).ext" for n >= 2, the name itself for 1;
// the stem is cut so that the copy's name keeps within the 200 bytes as well.
// Only a short tail after the last dot is an extension kept whole; a longer one
// is part of the stem.
std::string numbered_name(const std::string& name, int n);

// Where saved files go: the user's downloads folder, or "Downloads" in the
// home folder when there is none, or when it names the home folder itself.
std::filesystem::path downloads_folder(const BaseDirectories& dirs);

// Moves the finished file `staged` into `folder` as `name`, or as the first free
// "name (2)", "name (3)"… Each try creates its name exclusively and never
// through a link in the folder, so nothing there is replaced or written
// through. Answers the file's path, or why it failed (then `staged` is left).
std::expected<std::filesystem::path, std::string> place_saved_file(const std::filesystem::path& staged,
                                                                  const std::filesystem::path& folder,
                                                                  const std::string& name);

// How many documents a page may open in a short time: at most `max_opens` in
// any `window`. A refusal says whether to tell the user (once per burst, not
// once per refused document).
class DocumentOpenLimit {
 public:
  using Clock = std::chrono::steady_clock;
  struct Decision {
    bool allowed = true;
    bool tell_user = false;
  };
  DocumentOpenLimit(std::size_t max_opens, Clock::duration window) : max_opens_(max_opens), window_(window) {}
  Decision ask(Clock::time_point now);

 private:
  std::size_t max_opens_;
  Clock::duration window_;
  std::deque<Clock::time_point> opened_;
  std::optional<Clock::time_point> told_;
};

// Which failed saves the user hears of: the first of a burst, a burst being
// failures each less than `quiet` after the one before. A page that loses a
// thousand saves at once shows one message, not a thousand; a save that fails
// on its own is always told.
class FailureNotice {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FailureNotice(Clock::duration quiet) : quiet_(quiet) {}
  bool tell(Clock::time_point now);
  // Failures of a burst that began at `since`, known only now: told unless one
  // of that burst was already.
  bool tell_since(Clock::time_point since, Clock::time_point now);

 private:
  Clock::duration quiet_;
  std::optional<Clock::time_point> last_;
};

// How long WebKit may take, at most, to start a save it has not dropped.
inline constexpr std::chrono::milliseconds kRequestedSavesSettle{3000};

// The saves a page asked for by following links to its own files, in the order
// it asked. WebKit keeps one navigation of a frame at a time: a link's save that
// has not started when the next link is followed is dropped without a word. So
// once a later request has started (or was refused), every earlier one that has
// not started never will: it is lost, and the user is told. One address may be
// asked for many times; its saves start in the order asked, so a start settles
// the first request of its address. What still waits once the page has asked
// nothing and nothing started for a while never will start either.
class RequestedSaves {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RequestedSaves(Clock::duration settle = kRequestedSavesSettle) : settle_(settle) {}
  void requested(std::string_view source, Clock::time_point now = Clock::now());
  // The request of `source` started: answers the earlier ones that never will,
  // oldest first (none when `source` was not asked for by a link).
  std::vector<std::string> started(std::string_view source, Clock::time_point now = Clock::now());
  struct Settled {
    std::vector<std::string> lost;  // oldest first
    Clock::time_point since;        // when the oldest of them was asked for
  };
  // Quiet for the settling time: every request still waiting is lost.
  Settled settle(Clock::time_point now);
  // When settle() may find requests lost; nullopt while none waits.
  std::optional<Clock::time_point> settle_due() const;
  // The page is replaced: what it asked for and did not get.
  std::vector<std::string> forget();

 private:
  struct Waiting {
    std::string source;
    Clock::time_point asked;
  };
  Clock::duration settle_;
  std::deque<Waiting> waiting_;
  Clock::time_point last_change_{};
};

// An address without its fragment: the page names the file after "#", WebKit
// saves from the rest.
std::string_view without_fragment(std::string_view address);

inline constexpr std::size_t kMaxOpensPerMinute = 10;
// Longer than WebKit takes between the saves of one burst, shorter than a user
// takes to try again.
inline constexpr std::chrono::milliseconds kSaveFailuresQuiet{500};
// A document the viewer gets is an invoice, a contract or a scanned receipt.
inline constexpr std::uint64_t kMaxOpenedDocumentBytes = 64ull << 20;

// The user's messages of the save paths.
std::string save_failed_message(std::string_view name);
std::string too_many_documents_message();
std::string document_too_large_message(std::string_view name);

}  // namespace lom::shell
