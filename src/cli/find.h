// The commands that look for a key, a phone, a server or a text across
// configurations (find), and take a lost key away wherever it is
// (revoke-key).
#pragma once

#include <string>
#include <vector>

namespace zavro::cli {

// The configurations a PATH argument names: a folder's *.ini files, then
// its *.cry files, each kind in file-name order (as the configurator's list
// shows them); any other path as it is.
std::vector<std::string> ConfigurationPaths(const std::string& path);

int CmdFind(const std::vector<std::string>& args);
int CmdRevokeKey(const std::vector<std::string>& args);

} // namespace zavro::cli
