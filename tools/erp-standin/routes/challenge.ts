import { accounts, randomToken } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";

const WIDTH = 300;
const HEIGHT = 160;
const PIECE = 48;
/** How far (in picture pixels) the dropped piece may sit from its slot. */
const TOLERANCE = 8;

function svgDataUrl(svg: string): string {
  return "data:image/svg+xml;base64," + Buffer.from(svg).toString("base64");
}

function newChallenge(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const slotX = 70 + Math.floor(Math.random() * (WIDTH - PIECE - 90));
  const pieceY = 16 + Math.floor(Math.random() * (HEIGHT - PIECE - 32));
  const challenge_id = randomToken();
  db.challenges.set(challenge_id, slotX);
  const background = svgDataUrl(
    `<svg xmlns="http://www.w3.org/2000/svg" width="${WIDTH}" height="${HEIGHT}">` +
      `<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#1e3a8a"/><stop offset="1" stop-color="#0ea5e9"/></linearGradient></defs>` +
      `<rect width="${WIDTH}" height="${HEIGHT}" fill="url(#g)"/>` +
      `<rect x="${slotX}" y="${pieceY}" width="${PIECE}" height="${PIECE}" rx="6" fill="#000" fill-opacity="0.45" stroke="#fff" stroke-width="2"/>` +
      `</svg>`,
  );
  const piece = svgDataUrl(
    `<svg xmlns="http://www.w3.org/2000/svg" width="${PIECE}" height="${PIECE}">` +
      `<rect x="1" y="1" width="${PIECE - 2}" height="${PIECE - 2}" rx="6" fill="#fbbf24" stroke="#fff" stroke-width="2"/></svg>`,
  );
  return json({ challenge_id, width: WIDTH, height: HEIGHT, background, piece, piece_size: PIECE, piece_y: pieceY });
}

function verify(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const body = bodyOf(req);
  const id = text(body.challenge_id);
  const slotX = db.challenges.get(id);
  // One attempt per challenge: a failed one needs a new picture.
  db.challenges.delete(id);
  const x = Number(body.x);
  const trail = Array.isArray(body.trail) ? body.trail : [];
  if (slotX === undefined || !Number.isFinite(x) || Math.abs(x - slotX) > TOLERANCE || trail.length < 2) {
    throw new HttpError(400, "Verificare eșuată.", "challenge_failed");
  }
  const challenge_pass = randomToken();
  db.challengePasses.add(challenge_pass);
  return json({ challenge_pass });
}

export function registerChallengeRoutes(router: Router): void {
  router.post("/auth/challenge/new", newChallenge).post("/auth/challenge/verify", verify);
}
