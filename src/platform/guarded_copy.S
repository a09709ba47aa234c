/*
 * The copy behind reads of game memory under Wine: plain loads, each of which may fault.
 *
 *   bool zvkGuardedCopy(uintptr_t address, void* out, size_t size)
 *
 * Under Wine a fault is a Windows exception, and vectored handlers see it first. The
 * handler in win32.cpp looks up the faulting instruction in zvkGuardedLoads and, when it is
 * one of the loads below, moves the instruction pointer to zvkGuardedRecovery, which
 * answers false. For that to be safe the routine is a leaf that never moves the stack
 * pointer and touches no callee-saved register: at any of its loads, a jump to the
 * recovery returns straight to the caller with everything the caller owns intact.
 *
 * A file of its own, not inline asm: the compiler may copy an inlined function, and a copy
 * of a labelled load would not be in the table.
 *
 * Windows x64 calling convention: rcx address, rdx out, r8 size; al the answer. Only the
 * volatile rax, rcx, rdx and r8 are used. Words of 8, then 4, then single bytes: the game's
 * fields are 1, 4, 8 and 24 bytes long.
 */
    .text
    .p2align 4
    .globl zvkGuardedCopy
    .def zvkGuardedCopy; .scl 2; .type 32; .endef
    .seh_proc zvkGuardedCopy
zvkGuardedCopy:
    .seh_endprologue
    cmp $8, %r8
    jb 2f
1:
.Lload8:
    movq (%rcx), %rax
    movq %rax, (%rdx)
    add $8, %rcx
    add $8, %rdx
    sub $8, %r8
    cmp $8, %r8
    jae 1b
2:
    cmp $4, %r8
    jb 3f
.Lload4:
    movl (%rcx), %eax
    movl %eax, (%rdx)
    add $4, %rcx
    add $4, %rdx
    sub $4, %r8
3:
    test %r8, %r8
    jz 5f
4:
.Lload1:
    movzbl (%rcx), %eax
    movb %al, (%rdx)
    inc %rcx
    inc %rdx
    dec %r8
    jnz 4b
5:
    mov $1, %eax
    ret
.Lrecover:
    xor %eax, %eax
    ret
    .seh_endproc

/*
 * Absolute addresses: the linker adds base relocations, so the table stays right when the
 * library loads at another address than its preferred one.
 */
    .section .rdata,"dr"
    .p2align 3
    .globl zvkGuardedLoads
    .globl zvkGuardedLoadsEnd
    .globl zvkGuardedRecovery
zvkGuardedLoads:
    .quad .Lload8
    .quad .Lload4
    .quad .Lload1
zvkGuardedLoadsEnd:
zvkGuardedRecovery:
    .quad .Lrecover
