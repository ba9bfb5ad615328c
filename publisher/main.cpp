/*
 * Creates the main form, then runs the application until it terminates.
 */
#include "Application.h"
#include "Unit1pub.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  app.CreateForm<TForm1>();
  app.Run();
  return 0;
}
