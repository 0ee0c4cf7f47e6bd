#include "MazeSolver.h"
#include "applicationFolder.h"
#include "ignoreFileSizeSignal.h"

#include <iostream>

// maze.exe: answers the maze.in that lies beside it with a maze.out there.
int main()
{
    // An answer past the file-size limit then fails with a message on
    // standard error, instead of the signal ending the solver unexplained.
    ignoreFileSizeSignal();
    MazeSolver solver(applicationFolder());
    if (solver.solve())
        return 0;
    std::cerr << "maze.exe: " << solver.error() << '\n';
    return 1;
}
