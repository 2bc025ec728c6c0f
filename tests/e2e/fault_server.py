# A server that misbehaves in one way for the network-fault runs (tests/e2e/network_faults.sh and
# tests/e2e/purchase_network_faults.sh):
#   fault_server.py MODE SCOPE CERT KEY WRONG_CERT WRONG_KEY PORT_FILE HITS_FILE
# MODE: silent (no answer), stall (a head and the start of a body, then nothing), reset, truncated,
# huge (a 10 MB body), redirect (to a port where nothing listens), certificate (a certificate the
# game does not trust) or garbage (random bytes); good answers the faulty paths well (a picture: a
# 680x480 PNG, the size of the game's deal background, purple in a gold rim); late answers a
# verification with success after 22 s. SCOPE says what misbehaves:
#   services   every path of the main port (the configuration, the templates, the more-apps list)
#   pictures   the pictures of a good more-apps list served in the clear
#   deal       the deal background named by a good configuration served in the clear
#   verify     the two receipt verification paths on the main port (https with CERT, or WRONG_CERT in
#              the certificate mode); every other path there, and every path of the second port
#              (https with CERT), is answered well: the probe, the configuration, and the first
#              verification path with 404, so that the second one is asked.
#   all        https with CERT on the main port: the first configuration is answered well and names
#              a deal background there; every later request but the probe misbehaves (the templates,
#              the more-apps list and its pictures, the background, both verification paths and
#              every later configuration).
# PORT_FILE gets "MAIN SECOND"; HITS_FILE a line "main|second METHOD PATH" per request read.
import os, socket, ssl, struct, sys, threading, time, zlib

mode, scope, cert, key, wrong_cert, wrong_key, port_file, hits_file = sys.argv[1:9]
FIRST = b"/velmoro_service/transaction/verify_receipt"
SECOND = b"/inappservice/index.php/transaction/verify_receipt_android"
good_list = (b'[{"server_app_title":"Cardoria Poker","server_app_image":"PICTURE","server_app_link":"org.poker"},'
             b'{"server_app_title":"Cardoria Slots","server_app_image":"PICTURE","server_app_link":"org.slots"}]')
deal_config = (b'[{"server_deal_nonbuyer_flag":"1","server_deal_nonbuyer_coins":"250000",'
               b'"server_deal_nonbuyer_product":"2","server_deal_nonbuyer_image":"PICTURE"}]')
hits_lock = threading.Lock()
configurations = []


def png(width, height):
    rim, inside = bytes((212, 175, 55)), bytes((70, 30, 110))
    edge = b"\x00" + rim * width
    middle = b"\x00" + rim * 12 + inside * (width - 24) + rim * 12
    rows = b"".join(edge if y < 12 or y >= height - 12 else middle for y in range(height))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def misbehave(conn):
    if mode == "silent":
        time.sleep(60)
    elif mode == "stall":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n[{\"server_")
        time.sleep(60)
    elif mode == "reset":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
    elif mode == "truncated":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n[{\"server_app_title\":\"Cut")
    elif mode == "huge":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\n\r\n")
        chunk = b"[" * 65536
        for _ in range(160):
            conn.sendall(chunk)
    elif mode == "redirect":
        conn.sendall(b"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/elsewhere\r\nContent-Length: 0\r\n\r\n")
    elif mode == "garbage":
        conn.sendall(os.urandom(4096))
    elif mode == "late":
        time.sleep(22)
        answer(conn, b"200 OK", b'{"result":1}')
    elif mode == "good":
        answer(conn, b"200 OK", png(680, 480), b"image/png")


def answer(conn, status, body, kind=b"application/json"):
    conn.sendall(b"HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                 % (status, kind, len(body)) + body)


def answer_well(conn, path, picture):
    if path.startswith(FIRST):
        answer(conn, b"404 Not Found", b"not here", b"text/plain")
    elif path.startswith(SECOND):
        answer(conn, b"200 OK", b"0", b"text/plain")
    elif path.startswith(b"/probe"):
        answer(conn, b"200 OK", b"ok", b"text/plain")
    elif b"moreapps" in path and scope == "pictures":
        answer(conn, b"200 OK", good_list.replace(b"PICTURE", picture.encode()))
    elif b"marketing" in path and scope in ("deal", "all"):
        answer(conn, b"200 OK", deal_config.replace(b"PICTURE", picture.encode()))
    else:
        answer(conn, b"200 OK", b"[]")


def serve(raw, tls, role):
    conn = raw
    try:
        if tls is not None:
            conn = tls.wrap_socket(raw, server_side=True)
        conn.settimeout(70)
        head = b""
        while b"\r\n\r\n" not in head and len(head) < 65536:
            got = conn.recv(4096)
            if not got:
                return
            head += got
        head, _, body = head.partition(b"\r\n\r\n")
        words = head.split(b" ")
        method, path = (words[0], words[1]) if len(words) > 1 else (b"", b"/")
        # The whole request is read first, so that what the game sees is the fault and not a reset
        # for a body left unread.
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":", 1)[1])
                while len(body) < length:
                    got = conn.recv(65536)
                    if not got:
                        break
                    body += got
        with hits_lock, open(hits_file, "a") as hits:
            hits.write("%s %s %s\n" % (role, method.decode(errors="replace"), path.decode(errors="replace")))
        picture = "http://127.0.0.1:%d/pictures/icon.png" % port
        if mode == "certificate":
            picture = "https://127.0.0.1:%d/pictures/icon.png" % second_port
        if scope == "all":
            picture = "https://127.0.0.1:%d/pictures/deal.png" % port
            with hits_lock:
                first = b"marketing" in path and not configurations
                if first:
                    configurations.append(path)
            faulty = not first and not path.startswith(b"/probe")
        elif scope == "services":
            faulty = role == "main"
        elif scope in ("pictures", "deal"):
            faulty = b"/pictures/" in path
        else:
            faulty = role == "main" and (path.startswith(FIRST) or path.startswith(SECOND))
        if faulty:
            misbehave(conn)
        else:
            answer_well(conn, path, picture)
    except Exception:
        pass
    finally:
        try:
            conn.close()
        except Exception:
            pass


def listen():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    return listener, listener.getsockname()[1]


def accept(listener, tls, role):
    while True:
        raw, _ = listener.accept()
        threading.Thread(target=serve, args=(raw, tls, role), daemon=True).start()


def context(certificate, private_key):
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(certificate, private_key)
    return tls


wrong = context(wrong_cert, wrong_key)
if scope in ("verify", "all"):
    main_tls = wrong if mode == "certificate" else context(cert, key)
    second_tls = context(cert, key)
elif scope == "services":
    main_tls = wrong if mode == "certificate" else None
    second_tls = None
else:
    # The pictures' wrong certificate sits behind a good list (or configuration) served in the clear.
    main_tls = None
    second_tls = wrong if mode == "certificate" else None
listener, port = listen()
second, second_port = listen()
threading.Thread(target=accept, args=(second, second_tls, "second"), daemon=True).start()
with open(port_file + ".tmp", "w") as out:
    out.write("%d %d" % (port, second_port))
os.rename(port_file + ".tmp", port_file)
accept(listener, main_tls, "main")
