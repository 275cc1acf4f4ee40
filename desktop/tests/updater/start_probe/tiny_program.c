/* A program that starts and ends well: built static, and static position-independent. */
int main(void) { return 0; }
