def bump(p):
    p += 1


def main(n):
    i = 1
    while i <= n:
        bump(i)
        i += 1
    print(i - 1)


main(@N@)
