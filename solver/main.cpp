#include "MazeSolver.h"
#include "applicationFolder.h"

#include <iostream>

// maze.exe: answers the maze.in that lies beside it with a maze.out there.
int main()
{
    MazeSolver solver(applicationFolder());
    if (solver.solve())
        return 0;
    std::cerr << "maze.exe: " << solver.error() << '\n';
    return 1;
}
