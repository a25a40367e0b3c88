// The source that the test programs' precompiled header is made for; the
// library it builds is linked by nobody.
