// The program: the toolkit layer with its Qt front end.
int main(int argc, char** argv) { return 0; }
