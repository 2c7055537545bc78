// felmor-pack: builds, lists and checks installation packages (see packer.h).
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack/packer.h"

int main(int argc, char** argv) {
    std::vector<std::string> argumente(argv + 1, argv + argc);
    return felmor::felmor_pack(argumente, std::cout, std::cerr);
}
