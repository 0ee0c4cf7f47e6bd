#pragma once

#include <string>

// The folder of the running executable, without a trailing "/". Tests and
// tools may point it elsewhere; an empty text goes back to the executable's.
std::string applicationFolder();
void setApplicationFolder(const std::string& folder);

// folder + "/" + name
std::string inApplicationFolder(const std::string& name);
