#pragma once

#include <cstddef>
#include <string>

// The least that reading or writing a file's bytes costs, with nothing made
// of them: the floors that the model's readers and writers and the solver
// are measured against.

// Reads every byte of the file in 64 KiB blocks, as the model's line reader
// takes them from the system, and makes nothing of them. Gives the number of
// bytes read, or -1 when the file cannot be read.
long long readSameBytes(const std::string& file);

// Reads every byte of the file into one buffer of the file's size, which a
// fresh process takes from fresh memory. Gives the number of bytes read, or
// -1 when the file cannot be read.
long long readWholeFile(const std::string& file);

// Every byte of the file in one string; empty when it cannot be read.
std::string wholeFile(const std::string& file);

// Replaces the file by these bytes as every save of the program does: a new
// file beside it, written in one go, flushed to the disk and renamed over it.
bool replaceDurably(const std::string& file, const std::string& bytes);
