/* Asked for by glibc's headers, which libstdc++'s include, when they are
   read for a 32-bit target. The MS-DOS build links none of glibc: nothing
   needs stubbing. */
