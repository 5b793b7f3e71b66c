#pragma once
// Thrown by the positional readers of setup files when a value cannot be read. It carries no
// message: the loader that catches it decides what to tell the user.
class InvalidConfigFileException {};
