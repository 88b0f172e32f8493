// jwg: command-line access to the exchange layer.
int main() { return 0; }
