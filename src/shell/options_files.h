// Write Options File and Load Options File of the Options menu: the options record written to an
// options file of the user's choice (with a question before an existing file is replaced), and
// an options file read into the record. Neither shows a message on a file error; the results are
// for tests.
#pragma once

#include <string>

namespace brask {

struct AppContext;

// The name prompt of Write Options File (a mask opens the file picker there) and its VERIFY
// question; false only when writing failed.
bool writeOptionsFile(AppContext& app);

// The name prompt of Load Options File; true only when a file was read into the record. A
// cancelled prompt, a file that does not exist or cannot be read leave the record as it was.
bool loadOptionsFile(AppContext& app);

// The VERIFY question " File Exists, Overwrite (Y/N) ? [N]": true only for Y.
bool askOverwriteOptionsFile(AppContext& app);

} // namespace brask
