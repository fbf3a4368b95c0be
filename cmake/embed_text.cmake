# Writes OUT, a C++ file defining `const char NAME[]` with the text of IN.
file(READ ${IN} text)
file(WRITE ${OUT} "extern const char ${NAME}[];\nconst char ${NAME}[] = R\"xe_text(${text})xe_text\";\n")
