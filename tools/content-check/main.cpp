// content-check: being written; see the tools README.
int main() { return 1; }
