// The file layer of the dialog benchmarks: an installation of their own with the shipped
// formats, started once for the program (and stopped at its exit).
#pragma once

void StartFileLayer();
