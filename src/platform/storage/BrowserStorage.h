#pragma once

namespace qv::BrowserStorage {

/// In the browser the data folder is a copy in memory of the page's stored files, read in
/// before the game starts; this copies what was written back to the browser's storage (in the
/// background: a copy already on its way is followed by one more). Elsewhere files are on disk
/// once written and this does nothing.
void keepWrittenFiles();

}  // namespace qv::BrowserStorage
