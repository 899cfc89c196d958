// The same job written the ordinary C++ way: read standard input to the end through std::cin and
// write the bytes it is given (the first argument) through std::cout, which links and starts the
// iostream library as a typical C++ tool does.
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    std::cout << (argc > 1 ? argv[1] : "");
    std::cout.flush();
    return std::cout ? 0 : 1;
}
