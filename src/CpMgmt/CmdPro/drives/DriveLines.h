// The drive lines of the legacy reports, shared by the drive, VD and configuration reports.
#pragma once

class PhysicalDevice;

// The three texts of a drive as the configuration reports print them.
void printDriveTexts(PhysicalDevice* pd);
// The drive's texts once its information record is read; a record that cannot be read prints the
// read-failure line of controller number adapter instead, and its status goes to *firstFailure when
// that holds none yet. A missing row of an array (no device id) keeps its texts.
void reportDrive(PhysicalDevice* pd, int adapter, int* firstFailure);
