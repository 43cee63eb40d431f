// The precompiled headers own nothing else to compile.
