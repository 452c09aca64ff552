#pragma once
// contentsync: pulls content lists from the shared spreadsheet into assets/content.
//   contentsync sync <ListName|all> [--base URL] [--content-dir DIR] [--timeout SECONDS] [--dump]
// The sheet key and grid number of each list come from <content-dir>/sheets.json; the export
// endpoint's base address from --base or the CLAIMDESK_SHEETS_BASE environment setting.
// A list's file is replaced only when the download succeeded and every cell converted.
#include <iosfwd>
#include <string>
#include <vector>

namespace contentsync {

// Exit codes: 0 every list synced, 1 a list failed (its file kept), 2 bad command line.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace contentsync
