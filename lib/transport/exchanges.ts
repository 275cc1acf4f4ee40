import { ApiError } from "@/lib/api/api-error";
import type { FreightOffer, FreightOfferCreate } from "@/lib/api/freight-exchanges";
import type { BadgeTone } from "@/lib/efactura/status";

/** A credential is masked when its key names a secret or a password, in any letter case. */
export function isMaskedCredential(key: string): boolean {
  const lower = key.toLowerCase();
  return lower.includes("secret") || lower.includes("password");
}

/** The website's text: the address without its scheme and slashes. */
export function websiteText(url: string): string {
  return url.replace(/^[a-z][a-z0-9+.-]*:\/\//i, "");
}

/** The address to link to, only for http: and https: (anything else would run or leave the app). */
export function websiteHref(url: string): string | null {
  try {
    const parsed = new URL(url);
    return parsed.protocol === "http:" || parsed.protocol === "https:" ? parsed.href : null;
  } catch {
    return null;
  }
}

export function providersText(publishedTo: Array<{ provider: string }> | null | undefined): string {
  const names = (publishedTo ?? []).map((p) => p.provider.replace(/^bursa_/, ""));
  return names.length ? names.join(", ") : "—";
}

export function publishedText(count: number): string {
  return `Publicată pe ${count} bursă/burse.`;
}

export const offerStatusLabels: Record<string, string> = {
  draft: "Ciornă",
  published: "Publicată",
  matched: "Matchuită",
  withdrawn: "Retrasă",
};

export const offerStatusTones: Record<string, BadgeTone> = {
  draft: "grey",
  published: "green",
  matched: "indigo",
  withdrawn: "red",
};

export interface PublishTripSource {
  id: number;
  code: string;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  agreed_price: string | null;
  currency: string;
}

export interface PublishCalls {
  createOffer: (offer: FreightOfferCreate) => Promise<FreightOffer>;
  listOffers: () => Promise<FreightOffer[]>;
  publishOffer: (id: number, providers: string[]) => Promise<FreightOffer>;
}

/**
 * Publishes a trip as the offer "BRS-{code}". An offer listed with that code already is published
 * again, without a creation the service would refuse (its 409 is no error of the flow). When the
 * creation still finds the code taken (made meanwhile elsewhere), the listed one is taken; when it
 * is not listed, the creation's error stands.
 */
export async function publishTrip(trip: PublishTripSource, calls: PublishCalls): Promise<FreightOffer> {
  const code = `BRS-${trip.code}`;
  const listed = async () => (await calls.listOffers()).find((o) => o.code === code);
  let offer = await listed();
  if (!offer) {
    try {
      offer = await calls.createOffer({
        code,
        trip_id: trip.id,
        origin_address: trip.origin_address,
        dest_address: trip.dest_address,
        cargo_description: trip.cargo_description,
        price: trip.agreed_price === null || trip.agreed_price === "" ? null : Number(trip.agreed_price),
        currency: trip.currency,
      });
    } catch (error) {
      if (!(error instanceof ApiError && error.detail?.includes("există deja"))) throw error;
      const existing = await listed();
      if (!existing) throw error;
      offer = existing;
    }
  }
  return calls.publishOffer(offer.id, []);
}

/** The toast after a publication: how many exchanges took it, or that none is connected. */
export function publishOutcome(offer: FreightOffer): { kind: "success" | "info"; text: string } {
  const count = offer.published_to?.length ?? 0;
  return count
    ? { kind: "success", text: publishedText(count) }
    : { kind: "info", text: "Ofertă pregătită. Conectează o bursă din Integrări pentru a publica." };
}

/** The external offers' filter: at most two letters, upper case. */
export function countryFilter(typed: string): string {
  return typed.slice(0, 2).toUpperCase();
}
