! Writes the reference strings of fields_reference.txt, the table against which
! the fixed-width field writer is tested. Regenerate with
!   gfortran -O0 gen_fields.f90 -o gen_fields && ./gen_fields > fields_reference.txt
! Each case: "case <layout>" ("case *" for a list-directed write), its values
! ("r" 8-byte real, "i" integer, "a" text), the lines written, each closed by a
! '|' so that trailing blanks stay visible, and "end".
module gen
  use, intrinsic :: ieee_arithmetic
  implicit none
  integer, parameter :: dp = kind(1d0)
  integer, parameter :: u = 10
contains
  subroutine header(fmt)
    character(*), intent(in) :: fmt
    write(*,'(A)') 'case ' // fmt
    open(u, status='scratch', form='formatted')
  end subroutine

  subroutine vr(x)
    real(dp), intent(in) :: x
    write(*,'(A,ES26.17E3)') 'r ', x
  end subroutine

  subroutine vi(k)
    integer(8), intent(in) :: k
    write(*,'(A,I0)') 'i ', k
  end subroutine

  subroutine va(s)
    character(*), intent(in) :: s
    write(*,'(A)') 'a ' // s
  end subroutine

  subroutine dump()
    character(len=2000) :: line
    integer :: n, ios
    rewind(u)
    do
      read(u, '(A)', advance='no', size=n, iostat=ios) line
      if (is_iostat_end(ios)) exit
      write(*,'(A)') 'out ' // line(1:n) // '|'
    end do
    close(u)
    write(*,'(A)') 'end'
  end subroutine

  ! One case per value.
  subroutine each_r(fmt, x)
    character(*), intent(in) :: fmt
    real(dp), intent(in) :: x(:)
    integer :: j
    do j = 1, size(x)
      call run_r(fmt, x(j:j))
    end do
  end subroutine

  subroutine each_i(fmt, k)
    character(*), intent(in) :: fmt
    integer, intent(in) :: k(:)
    integer :: j
    do j = 1, size(k)
      call run_i(fmt, k(j:j))
    end do
  end subroutine

  subroutine run_r(fmt, x)
    character(*), intent(in) :: fmt
    real(dp), intent(in) :: x(:)
    integer :: j
    call header(fmt)
    do j = 1, size(x)
      call vr(x(j))
    end do
    write(u, fmt) x
    call dump()
  end subroutine

  subroutine run_i(fmt, k)
    character(*), intent(in) :: fmt
    integer, intent(in) :: k(:)
    integer :: j
    call header(fmt)
    do j = 1, size(k)
      call vi(int(k(j), 8))
    end do
    write(u, fmt) k
    call dump()
  end subroutine

  subroutine run_a(fmt, s)
    character(*), intent(in) :: fmt, s
    call header(fmt)
    call va(s)
    write(u, fmt) s
    call dump()
  end subroutine

  subroutine run_aa(fmt, s, t)
    character(*), intent(in) :: fmt, s, t
    call header(fmt)
    call va(s)
    call va(t)
    write(u, fmt) s, t
    call dump()
  end subroutine

  subroutine run_none(fmt)
    character(*), intent(in) :: fmt
    call header(fmt)
    write(u, fmt)
    call dump()
  end subroutine

  ! An integer, then reals.
  subroutine run_ir(fmt, k, x)
    character(*), intent(in) :: fmt
    integer, intent(in) :: k
    real(dp), intent(in) :: x(:)
    integer :: j
    call header(fmt)
    call vi(int(k, 8))
    do j = 1, size(x)
      call vr(x(j))
    end do
    write(u, fmt) k, x
    call dump()
  end subroutine

  ! A text, an integer, a real.
  subroutine run_air(fmt, s, k, x)
    character(*), intent(in) :: fmt, s
    integer, intent(in) :: k
    real(dp), intent(in) :: x
    call header(fmt)
    call va(s)
    call vi(int(k, 8))
    call vr(x)
    write(u, fmt) s, k, x
    call dump()
  end subroutine

  subroutine list_r(x)
    real(dp), intent(in) :: x(:)
    integer :: j
    call header('*')
    do j = 1, size(x)
      call vr(x(j))
    end do
    write(u, *) x
    call dump()
  end subroutine

  subroutine list_i(k)
    integer, intent(in) :: k(:)
    integer :: j
    call header('*')
    do j = 1, size(k)
      call vi(int(k(j), 8))
    end do
    write(u, *) k
    call dump()
  end subroutine

  subroutine list_i8(k)
    integer(8), intent(in) :: k
    call header('*')
    call vi(k)
    write(u, *) k
    call dump()
  end subroutine

  subroutine list_ai(s, k)
    character(*), intent(in) :: s
    integer, intent(in) :: k
    call header('*')
    call va(s)
    call vi(int(k, 8))
    write(u, *) s, k
    call dump()
  end subroutine

  subroutine list_arai(s, x, t, k)
    character(*), intent(in) :: s, t
    real(dp), intent(in) :: x
    integer, intent(in) :: k
    call header('*')
    call va(s)
    call vr(x)
    call va(t)
    call vi(int(k, 8))
    write(u, *) s, x, t, k
    call dump()
  end subroutine

  subroutine list_aa(s, t)
    character(*), intent(in) :: s, t
    call header('*')
    call va(s)
    call va(t)
    write(u, *) s, t
    call dump()
  end subroutine

  subroutine list_none()
    call header('*')
    write(u, *)
    call dump()
  end subroutine
  ! G editing at each boundary between its ranges, 10**s - 0.5*10**(s-d) for
  ! s = -1 .. d: the double nearest the boundary (read from its decimal form)
  ! and its neighbours on either side, positive and negative.
  subroutine g_boundaries(w, d)
    integer, intent(in) :: w, d
    character(len=16) :: fmt
    character(len=40) :: text
    real(dp) :: x(6 * (d + 2)), b
    integer :: s, n
    write(fmt, '(A,I0,A,I0,A)') '(G', w, '.', d, ')'
    n = 0
    do s = -1, d
      write(text, '(A,I0)') repeat('9', d) // '5E', s - d - 1
      read(text, *) b
      x(n + 1) = nearest(b, -1.0_dp)
      x(n + 2) = b
      x(n + 3) = nearest(b, 1.0_dp)
      x(n + 4:n + 6) = -x(n + 1:n + 3)
      n = n + 6
    end do
    call run_r(trim(fmt), x)
  end subroutine
end module gen

program gen_fields
  use gen
  implicit none
  real(dp) :: inf, nan, below_tenth
  inf = ieee_value(inf, ieee_positive_inf)
  nan = ieee_value(nan, ieee_quiet_nan)
  below_tenth = nearest(0.1_dp, -1.0_dp)

  ! Integers: sign, overflow, minimum digits, width 0.
  call each_i("(I5)", [0, -5, 12345, -1234, 123456, -12345])
  call each_i("(I1)", [0, 7, -1, 10])
  call each_i("(I5.3)", [7, -7, 0])
  call each_i("(I3.0)", [0, 5])
  call each_i("(I0)", [-123, 0, 2147483647])

  ! Fixed point: rounding (exact binary ties round to even), signs of zero,
  ! the leading zero dropped when the field is too narrow for it, overflow.
  call each_r("(F10.3)", [0.0_dp, -0.0_dp, 0.5_dp, -0.5_dp, 0.0005_dp, 0.0004999_dp, -0.0001_dp, &
                          123456.789_dp, 999999.9995_dp, 1234567.0_dp, -999999.5_dp, 1.0e20_dp])
  call each_r("(F4.3)", [0.5_dp, -0.5_dp, 1.0_dp])
  call each_r("(F5.3)", [-0.5_dp, 0.0_dp])
  call each_r("(F5.2)", [0.125_dp, 0.375_dp, -0.125_dp, 99.995_dp, 99.994_dp])
  call each_r("(F3.0)", [0.5_dp, 1.5_dp, -0.4_dp])
  call each_r("(F8.0)", [2.5_dp, 3.5_dp, -2.5_dp, 1234567.0_dp])
  call each_r("(F1.0)", [0.4_dp])
  call each_r("(F2.0)", [0.4_dp, 7.0_dp])
  call each_r("(F0.3)", [12.5_dp, -0.25_dp, 0.0_dp])
  call each_r("(F10.3)", [inf, -inf, nan])
  call each_r("(F4.1)", [inf, -inf, nan])
  call each_r("(F2.1)", [inf])

  ! Exponent form: zero and negative zero, negatives, rounding of the mantissa
  ! to the next power, three-digit exponents without the E, overflow.
  call each_r("(E11.4)", [0.0_dp, -0.0_dp, 123.4_dp, -123.4_dp, 0.00012345_dp, -999995.0_dp, &
                          0.99995_dp, 0.9999499_dp, 1.0_dp, 9.99995_dp, 1.0e99_dp, 9.99996e99_dp, &
                          1.0e100_dp, 1.234e-100_dp, -1.234e-100_dp, 1.0e-99_dp, 1.0e300_dp, &
                          5.0e-324_dp, 1.7976931348623157e308_dp])
  call each_r("(E10.4)", [123.4_dp, -123.4_dp, 0.0_dp])
  call each_r("(E9.4)", [123.4_dp, -123.4_dp])
  call each_r("(E12.4)", [-1.0e100_dp, -1.0e-100_dp])
  call each_r("(E12.5)", [1.23456789_dp, -4.0e-3_dp])
  call each_r("(E14.6E3)", [1.5_dp, 1.5e100_dp, -2.5e-5_dp])
  call each_r("(E11.4)", [inf, -inf, nan])

  ! General form: F with four trailing blanks from 0.1 to below 10**d (after
  ! rounding to d digits), E otherwise; the boundaries on both sides.
  call each_r("(G12.4)", [0.0_dp, -0.0_dp, 0.1_dp, below_tenth, 0.09999_dp, 0.099995_dp, &
                          0.0999949_dp, 0.09999500001_dp, 1.0_dp, 9.99995_dp, 9.9994_dp, &
                          99.995_dp, 999.95_dp, 9999.4_dp, 9999.5_dp, 99999.5_dp, 1.0e4_dp, &
                          1.0e5_dp, 123456.0_dp, -0.05_dp, -1234.5_dp, 1.0e-5_dp, 1.0e100_dp, &
                          -1.0e-100_dp, 0.5_dp, 2.5_dp, 12.345_dp, -0.1_dp])
  call each_r("(G10.4)", [0.099995_dp, 9.99995_dp, 99999.5_dp, -9999.5_dp, -999.94_dp, 0.0_dp])
  call each_r("(G10.3)", [999.5_dp, 999.4_dp, 0.0995_dp, 0.09949_dp, 100.0_dp])
  call each_r("(G9.2)", [1.0_dp, 99.4_dp, 99.5_dp, -0.5_dp])
  call each_r("(G5.1)", [1.0_dp, 0.0_dp])
  call each_r("(G3.1)", [1.0_dp, 12.0_dp])
  call each_r("(G15.7)", [3.14159265358979_dp, 1234567.4_dp, 9999999.5_dp, 1.0e-3_dp])
  call each_r("(G12.4)", [inf, -inf, nan])
  call each_i("(G8.3)", [42, -7])
  call g_boundaries(11, 4)
  call g_boundaries(12, 4)
  call g_boundaries(13, 4)
  call g_boundaries(14, 4)
  call g_boundaries(15, 4)
  call g_boundaries(11, 5)
  call g_boundaries(12, 5)
  call g_boundaries(13, 5)
  call g_boundaries(14, 5)
  call g_boundaries(15, 5)

  ! Text.
  call run_a("(A)", 'hello')
  call run_a("(A3)", 'hello')
  call run_a("(A8)", 'hello')
  call run_a("(1X,A5,'|')", 'ab')
  call run_a("(1X,5A1)", 'abcdefg')

  ! Positions: blanks only before something written, T back and forth.
  call run_aa("(A,T2,A,T10,'x')", 'hello', 'Y')
  call run_i("(T10,I3,T2,I3)", [1, 2])
  call run_i("(I3,5X)", [5])
  call run_none("(5X,'A',TL3,'B',TR2,'C')")
  call run_none("(T5,'X',T1,'YY')")
  call run_none("(T20,'INPUT FOR STRUCTURAL ANALYSIS')")
  call run_none("('ABCDEF',T3,2X,'Z')")

  ! Lines, quoted text, repeats.
  call run_i("(/,' STORAGE EXCEEDED BY ',I8,' UNITS',/)", [12345])
  call run_i("(/,'STORAGE EXCEEDED BY ',I8,' UNITS',/,' Problem is too large, you need a larger version.')", [7])
  call run_none("(/)")
  call run_none("(//' A')")
  call run_none("(' A',/,/)")
  call run_none("(/,1X,75('*'),/)")
  call run_i("('IT''S',I3)", [5])
  call run_i("(""SAY """"HI"""""",I2)", [9])
  call run_i("(3I4)", [1, 2, 3])
  call run_ir("(I3,2F6.2)", 1, [1.5_dp, 2.5_dp])
  call run_i("(3(1X,I2),' END')", [1, 2, 3])
  call run_i("(2(1X,2(I2,'-')),'|')", [1, 2, 3, 4])

  ! More values than fields: the layout starts again on a new line from its
  ! last top-level group (with that group's repeat count), or from its start.
  call run_i("(1X,3I4)", [1, 2, 3, 4, 5])
  call run_ir("(' T=',I3,/,(1X,3F8.2))", 1, [1.0_dp, 2.0_dp, 3.0_dp, 4.0_dp, 5.0_dp, 6.0_dp, 7.0_dp])
  call run_i("(I2,2(1X,I2,'x'))", [1, 2, 3, 4, 5, 6, 7])
  call run_i("(' A',(1X,I2),' B',(1X,I3,'!'))", [1, 2, 3, 4])
  call run_i("(' A',2(1X,(I2,'x')),' B')", [1, 2, 3, 4, 5])

  ! Fewer values than fields: output ends before the first field without a value.
  call run_i("(' A=',I5,' B=',I5)", [1])
  call run_ir("(I3,3F8.2,' END')", 1, [1.0_dp])
  call run_i("(I5,/,' NEXT',I5)", [1])
  call run_i("(I5,' X',/)", [1])
  call run_none("(' A=',I5)")
  call run_none("(' A=',2(I5,' z'))")
  call run_air("(1X,A,I5,F8.2)", 'NODE', 12, -3.25_dp)

  ! List-directed lines.
  call list_none()
  call list_i([5])
  call list_i([1, -2, 2147483647, -2147483647])
  call list_i8(9000000000_8)
  call list_ai('LOAD CASE #=', 5)
  call list_arai('x', 1.5_dp, 'y', 3)
  call list_aa('abc', 'def')
  call list_r([1.0_dp, 0.1_dp, -0.0_dp, 0.0_dp])
  call list_r([1.0e20_dp, 1.0e-5_dp, 1.2345678901234568e17_dp, 1.0e16_dp])
  call list_r([9.99999999999999999e15_dp, 9.9999999999999998e16_dp, 1.0e17_dp, below_tenth])
  call list_r([1.0e300_dp, -1.0e-300_dp, 123.456_dp, -7.25_dp, 5.0e-324_dp])
  call list_r([-1.0e100_dp, 0.3_dp, 2.0_dp / 3.0_dp, -1.0e-3_dp])
  call list_r([inf, -inf, nan])
end program gen_fields
