// Keeps a module library valid before its first source file exists.
