/*
 * The game's instruction that loads the entity pool, as machine code in the bench's own
 * image: mov r9, [rip + benchPoolVariable]; mov r8d, ecx; mov rax, [r9 + 8]. Never run,
 * only found by the plugin's scan. In the code section, so the scan meets it before the
 * plugin's own copy of the pattern in its data.
 */
    .text
    .globl benchPoolCode
benchPoolCode:
    movq benchPoolVariable(%rip), %r9
    .byte 0x44, 0x8B, 0xC1, 0x49, 0x8B, 0x41, 0x08
