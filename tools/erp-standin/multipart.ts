import { HttpError, type StandinRequest } from "./http";

export interface MultipartPart {
  name: string;
  fileName: string | null;
  contentType: string;
  data: Buffer;
}

/** The parts of a multipart/form-data body; a request of another type is refused. */
export function readMultipart(req: StandinRequest): MultipartPart[] {
  const type = String(req.headers["content-type"] ?? "");
  const boundary = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(type);
  if (!type.startsWith("multipart/form-data") || !boundary) throw new HttpError(400, "Cererea trebuie trimisă ca formular cu fișier.", "validation_error");
  const marker = Buffer.from(`--${boundary[1] ?? boundary[2]}`, "latin1");
  const raw = req.rawBody;
  const parts: MultipartPart[] = [];
  let start = raw.indexOf(marker);
  while (start >= 0) {
    const next = raw.indexOf(marker, start + marker.length);
    if (next < 0) break;
    // Each part: CRLF, headers, blank line, data, CRLF before the next marker.
    const chunk = raw.subarray(start + marker.length + 2, next - 2);
    const split = chunk.indexOf("\r\n\r\n");
    if (split >= 0) {
      const head = chunk.subarray(0, split).toString("utf8");
      const name = /name="([^"]*)"/i.exec(head)?.[1] ?? "";
      const fileName = /filename="([^"]*)"/i.exec(head)?.[1] ?? null;
      const contentType = /content-type:\s*([^\r\n]+)/i.exec(head)?.[1]?.trim() ?? "text/plain";
      parts.push({ name, fileName, contentType, data: chunk.subarray(split + 4) });
    }
    start = next;
  }
  return parts;
}

export function partText(parts: MultipartPart[], name: string): string {
  return parts.find((p) => p.name === name && p.fileName === null)?.data.toString("utf8") ?? "";
}

export function partFile(parts: MultipartPart[], name: string): MultipartPart | undefined {
  return parts.find((p) => p.name === name && p.fileName !== null);
}
