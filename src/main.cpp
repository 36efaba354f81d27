// tarvello: lists prime numbers from a start value, by count, up to an
// ending value, or until a key is pressed.
#include "command_line.hpp"
#include "platform/posix_services.hpp"

int main(int argc, char** argv) {
    tarvello::platform::PosixServices services;
    tarvello::run_program(argc, argv, services);
}
