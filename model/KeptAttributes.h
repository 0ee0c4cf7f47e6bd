#pragma once

#include <string>
#include <utility>
#include <vector>

// The extended attributes that a save carries from the file it replaces to
// the new file: its access control list (system.posix_acl_access) and the
// user's own attributes (user.*). No others: security labels are the
// system's to give each new file, file capabilities would let a program do
// more than its user asked for, and trusted.* belong to root's own tools.
class KeptAttributes {
public:
    // Reads them from the file, links followed. Where the file system keeps
    // no extended attributes, there are none to keep.
    explicit KeptAttributes(const std::string& file);

    // 0, or the system's error that kept them from being read.
    int error() const { return error_; }
    bool hasAccessList() const;
    // Takes from a new file, open as fd, the list that its folder's default
    // list gave it when it was made, where the former file had none. Before
    // the mode is set, which would let the list's entries in as far as the
    // group's bits allow. 0, or the system's error.
    int dropInheritedList(int fd) const;
    // Gives them to a new file, open as fd, whose owner and mode are set
    // already: the access control list then sets the group's bits of the
    // mode to its mask. 0, or the system's error.
    int giveTo(int fd) const;

private:
    // Adds the named attribute of the file; 0, or the system's error.
    int readAttribute(const std::string& file, const std::string& name);

    std::vector<std::pair<std::string, std::string>> attributes_; // name, value
    int error_ = 0;
};
