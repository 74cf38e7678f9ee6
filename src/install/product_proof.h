// The proof that a product works under the options file just written for it: a tiny correct
// program and one with an error on a known line are compiled with the command line BRASK builds
// from the record, on a terminal of their own, and the faulty one's screen goes through BRASK's
// error list. Runs in a scratch directory that is removed afterwards.
#pragma once

#include "install/installer.h"
#include "tools/command_lines.h"

namespace brask {

ProofResult proveProduct(const ConfigRecord& record, const FoundProduct& found);

} // namespace brask
