// The run's work folder, which stands for the game folder and is emptied before every run.
// Emptying a folder named by mistake (a copied `--workdir .` in a checkout) would destroy
// it, so the driver empties only folders it made itself: it marks each folder it takes with
// a file of its own and refuses any other folder that holds anything.
#pragma once

#include <string>

// The marker's name, in every work folder the driver has taken.
extern const char* const workFolderMark;

// `path` as Windows names it, absolute, against the current folder: Unix paths name the same
// files through Wine's Z: drive.
std::string fullWindowsPath(const std::string& path);

// Makes `dir` an empty work folder holding only the mark: a missing folder is made (with its
// parents), an empty one marked, a marked one emptied. False, with the reason naming the
// folder, when it is another folder that holds files, is a file, or cannot be made.
bool takeWorkFolder(const std::string& dir, std::string& error);
