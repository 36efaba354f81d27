/* A .COM program: one 64 KiB segment, the program segment prefix at 0,
   the code from 100h, then the read-only and initialised data, then the
   uninitialised data, which the start-up clears; the stack grows down from
   the top of the segment, where DOS puts SP. */
ENTRY(_start)

stack_reserve = 6K;

SECTIONS
{
    program_segment_prefix = 0;
    . = 0x100;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
        init_array_end = .;
    }
    .data : { *(.data .data.*) }
    program_end = .;
    .bss (NOLOAD) : {
        bss_start = .;
        *(.bss .bss.*) *(COMMON)
        bss_end = .;
    }
    ASSERT(bss_end + stack_reserve <= 0xFFFE, "the program, its data and its stack do not fit in 64 KiB")
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .fini_array.*) *(.gnu.*) }
}
