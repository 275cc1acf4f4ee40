// A shared library that loads but exports no C_GetFunctionList.
extern "C" int not_a_token_module() { return 0; }
