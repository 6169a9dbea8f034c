#pragma once
// Writing under a name a user gave, and making the files a program keeps
// beside it, without harm to whatever the name or a link on it holds:
// - a regular file, or a symbolic link to one, is replaced whole: the new
//   file is written beside the regular file and renamed onto it, so that a
//   link keeps pointing at it and its target receives the text;
// - anything else (a device, a FIFO, a descriptor of the process such as
//   /dev/stdout or /proc/self/fd/N) is written in place, and nothing is made
//   beside it: such a name cannot be renamed onto, and what lies beside a
//   device is no folder of the user's;
// - a file the program makes for itself (a temporary file, a lock) is made
//   afresh, never opened through a link and never an existing file: a link
//   planted there would send its writing elsewhere, a FIFO would hang it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zandor {

// Where the writing for a name goes.
struct OutputPlace {
  std::filesystem::path name;    // as given
  std::filesystem::path target;  // the regular file that is replaced, every link followed; the name when in place
  bool in_place = false;         // not a regular file: written where it is
  bool folder = false;           // a folder, or a link to one: nothing can be written there
};
OutputPlace output_place(const std::filesystem::path& name);

// A file a run writes, under the name it is written under.
struct WrittenFile {
  std::filesystem::path name;
  bool in_place = false;  // the name itself, written where it is (see OutputPlace)
  // A temporary file the run has claimed (see make_own_file): made afresh and
  // held by this process; anything found at its name is refused, not removed.
  bool own = false;
};

// Why `name` cannot be one of the files a program makes for itself ("is a
// symbolic link", "is a FIFO", "is a device", "is a folder", "is a second
// name of another file", ...); empty when the name is free or holds a
// regular file of one name, which a run that was killed leaves and which
// may be removed.
std::string in_the_way(const std::filesystem::path& name);

// Opens a run's file for writing: a file in place as it is (no creation, no
// truncation; a FIFO without a reader is refused at once, never waited on;
// one held open by hold_in_place is handed over), a file of the run's own
// made by make_own_file, any other made afresh (a regular file of one name
// there is removed first, anything else refused). Returns a descriptor open
// for reading and writing (writing only in place); throws FileError naming
// the file.
int open_output(const WrittenFile& file);

// Files a process makes for itself (temporary files, lock files) are its own
// while it lives: each is held open under an exclusive advisory lock (flock),
// so that another process can tell a live owner from a file left by a run
// that was killed (held_by_another), and its device and inode are kept, so
// that a name someone removed or replaced is never taken for it. A
// terminating signal (see guard_run_files) removes every one still owned.

// Makes `name` afresh (exclusively, never through a link) and owns it;
// returns a descriptor for reading and writing. FileError naming the file
// when it cannot be made (a name that holds anything is refused).
int make_own_file(const std::filesystem::path& name);
// Owns the regular file open on `fd` at `name` (a lock file taken over); `fd`
// is the process's from then on, released by drop_own_file.
void adopt_own_file(const std::filesystem::path& name, int fd);
enum class OwnState {
  not_made,  // not a file of this process
  intact,    // the name still is the file the process made
  changed,   // removed, or replaced by another file
};
OwnState own_file_state(const std::filesystem::path& name);
// The descriptor held on an own file, -1 when there is none (to sync it, set
// its permissions).
int own_file_descriptor(const std::filesystem::path& name);
// Lets an own file go: when `remove`, its name is removed while it still is
// the file made (a name someone else has taken is left to them); then the
// held descriptor and its lock are let go. The system's reason when the
// removal failed and the file is still there, otherwise empty.
std::string drop_own_file(const std::filesystem::path& name, bool remove);
// Gives the file open on `fd` the permissions and group of the file at
// `target` it is to replace (a private report stays private); with no file
// there, those a created file gets. Empty, or what the file could not be
// given and what it has instead (a group the user may not give, a file
// system that refuses chmod): the user is told, never left to find out.
std::string keep_permissions(int fd, const std::filesystem::path& target);
// A regular file at `name` that another process holds under an advisory lock
// (a live run's lock or temporary file), or one that cannot be opened to
// tell (another user's private lock); the process's own files are not.
bool held_by_another(const std::filesystem::path& name);

// Opens a name written in place before anything is replaced, so that one
// that cannot be written (a FIFO nobody reads) stops the run while the
// earlier files are whole; open_output takes the descriptor over. An empty
// string, or the reason it cannot be opened.
std::string hold_in_place(const std::filesystem::path& name);
// Closes what hold_in_place opened and open_output did not take.
void release_in_place_holds();

// For a process that writes files: a write to a pipe or FIFO whose reader
// has gone fails (EPIPE), and one past the file size limit fails (EFBIG),
// instead of ending the process; SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGXCPU,
// SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGPWR, SIGIO, SIGSTKFLT
// and the real-time signals remove the process's own files before it ends
// as the signal ends it. Only signals at their default
// are changed (one the process was started to ignore stays ignored); may be
// called again.
void guard_run_files();

// While one lives (on any thread), the signals of guard_run_files wait: a
// step that must be done whole (a set of files put in place, a file made and
// recorded as owned) is not cut in two. A signal that arrived meanwhile acts
// when the last one ends. SIGKILL cannot wait.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};

// Writes the folder holding `name` to the disk, so that a rename into it
// survives a power cut. The system's reason, or empty.
std::string sync_folder_of(const std::filesystem::path& name);

// One file of a set that takes the place of an earlier set: the file
// written under `written` takes the name `own`. A step with `written` empty
// takes the earlier file at `own` out of the set.
struct SetFile {
  std::filesystem::path written;
  std::filesystem::path own;
  // Where the earlier file at `own` waits while the set is put in place,
  // when the two names cannot exchange their files (a file system without
  // RENAME_EXCHANGE: FUSE, network file systems) and for a file taken out:
  // a name made for it then, exclusively. Empty (a Save's one file): the
  // earlier file gets a second name beside `own` of the kind made_beside
  // names and the written file is renamed over `own`, so that the name
  // always holds one of the two; only where the file system gives no second
  // name is it moved aside, to a name of the kind kept_aside names.
  std::filesystem::path kept;
};

// Puts a set of files in place of the earlier ones, step by step, with the
// earlier files kept under a second name (the written file's, the two
// names exchanging their files, or `kept`) until the whole set is in place,
// so that every step can be undone. The caller holds the signals
// (HeldSignals) over it all.
class SetInPlace {
 public:
  SetInPlace() = default;
  SetInPlace(const SetInPlace&) = delete;
  SetInPlace& operator=(const SetInPlace&) = delete;
  // Lets go of the names made for earlier files; removes none of them.
  ~SetInPlace();
  // Does one step; false when it fails, with failure() saying which and
  // why. Part of a step done before it failed is undone with the rest.
  bool place(const SetFile& file);
  const std::string& failure() const { return failure_; }
  // Writes the folder of each name placed to the disk; false when one
  // cannot be (failure()).
  bool sync_folders();
  // The set is in place: the earlier files kept under second names go.
  void finish();
  // A second name that could not be removed (by finish, or after a step
  // that failed): it keeps the earlier file of `of`, or was made for it and
  // holds nothing (`empty`).
  struct NotRemoved {
    std::filesystem::path name;
    std::filesystem::path of;
    bool empty = false;
    std::string why;
  };
  const std::vector<NotRemoved>& not_removed() const { return not_removed_; }
  // Undoes every step done, the last first: each earlier file back under
  // its name, each new one under the name it was written under. True when
  // every earlier file is back; otherwise not_back() names the first that
  // could not be and why, and left() tells what each name holds.
  bool undo();
  const std::string& not_back() const { return not_back_; }
  // What a name of the set holds after an undo that did not complete.
  struct Left {
    std::filesystem::path own;
    enum class Holds { earlier, new_file, nothing } holds = Holds::earlier;
    std::filesystem::path earlier_kept;  // where the earlier file is, when not at `own`
  };
  std::vector<Left> left() const;

 private:
  enum class How { renamed, exchanged, aside, aside_half, linked, linked_half };
  struct Done {
    SetFile file;
    How how = How::renamed;
    std::filesystem::path kept;  // the earlier file's second name
    bool reserved = false;       // `kept` was made by this process
    dev_t dev = 0;               // the earlier file: what `kept` holds once it took it
    ino_t ino = 0;
    bool kept_unseen = false;  // `kept` could not be looked at then: removed by its name
    dev_t new_dev = 0;  // the new file
    ino_t new_ino = 0;
    bool back = true;  // undone
  };
  static void note_kept(Done& d);
  // Removes the earlier file's second name while it holds what it took;
  // one that cannot be removed or looked at goes to not_removed().
  void remove_kept(const Done& d);
  std::vector<Done> done_;
  std::string failure_;
  std::string not_back_;
  std::vector<NotRemoved> not_removed_;
};

// Why a regular file at `name` may not be replaced by this user: it is
// write-protected (for the super-user nothing is). Empty when it may.
std::string write_protected(const std::filesystem::path& name);

// Why this user may not rename onto or remove the file at `name`, whatever
// its permissions: it is another user's file in a folder with the sticky bit
// that is not the user's either (the super-user may). Empty when it may, or
// when nothing is there.
std::string not_replaceable(const std::filesystem::path& name);

// Whether `entry`, a name in the folder of `target`, is one that
// write_file_safely makes beside `target` (its temporary file, a second name
// of the earlier file): a point, the target's name (cut, and a hash of the
// whole added, where it would pass the limit of one name), the mark
// ".zandor-save-" and six letters or digits. No other name is: the user's
// own files beside the target never are.
bool made_beside(const std::filesystem::path& target, std::string_view entry);

// Whether `entry` is a name under which write_file_safely keeps the earlier
// file aside while the name holds nothing (a file system that can neither
// exchange two names nor give a file a second name): as made_beside, with
// the mark ".zandor-kept-". A Save killed there leaves the only copy of the
// earlier file under it, so no write removes one it did not make itself.
bool kept_aside(const std::filesystem::path& target, std::string_view entry);
// The regular files beside `target` of the kind kept_aside names, sorted.
std::vector<std::filesystem::path> kept_aside_files(const std::filesystem::path& target);

// A file beside the one written, of the kind made_beside or kept_aside
// names, that was not removed after the write.
struct LeftBeside {
  std::filesystem::path name;
  bool earlier = false;  // the file the write replaced; otherwise one an earlier write left
  std::string why;
  // Left alone: the file system gives no lock to tell whether a live Save
  // still writes it.
  bool owner_unknown = false;
  // Kept aside by a Save that was cut off (kept_aside): it may hold the only
  // copy of an earlier file of the name.
  bool only_copy = false;
};

// Writes `text` as the whole of the file `name`, by the rules above; the
// temporary file beside the target is made exclusively (its name within the
// system's limit for one name), is written to the disk before it replaces
// the target, and is gone afterwards, whatever happened. The file replaced
// keeps its permissions and, where the user may set it, its group; one that
// is write-protected, or that the user may not replace (see
// not_replaceable), is refused. An empty string on
// success, otherwise the reason; a reason that the earlier file could not be
// put back says where it is kept.
// Once the new file is in place, the files beside it that a write of the
// same name left (a process killed part-way, a second name of an earlier
// file that could not be removed or put back) are removed, unless a live
// process holds them; `left` receives those that could not be, the earlier
// file of this write among them when its second name could not be removed.
// Files beside it whose owner cannot be told (no locks) and files kept aside
// by a write that was cut off are never removed: `left` names them.
// Where the target's folder gives no advisory locks the write goes on
// without them; a lock that fails for another reason refuses the write
// with that reason. `permissions` (when given) receives what keep_permissions
// could not give the new file, or empty.
std::string write_file_safely(const std::filesystem::path& name, std::string_view text,
                              std::vector<LeftBeside>* left = nullptr, std::string* permissions = nullptr);

}  // namespace zandor
