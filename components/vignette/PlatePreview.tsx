import { countryFlagEmoji } from "@/lib/vignette/countries";
import { euPlateCountries, formatPlate, plateFormatExample, plateTextSize } from "@/lib/vignette/plates";

const TYPE_SIZE = { large: "text-[2rem]", medium: "text-[1.7rem]", small: "text-[1.4rem]" } as const;

function MoldovaFlag() {
  return (
    <svg viewBox="0 0 3 2" className="h-4 w-6" role="img" aria-label="MD">
      <rect width="1" height="2" x="0" fill="#0046AE" />
      <rect width="1" height="2" x="1" fill="#FFD200" />
      <rect width="1" height="2" x="2" fill="#CC092F" />
      <rect width="0.4" height="0.5" x="1.3" y="0.75" fill="#B07E38" />
    </svg>
  );
}

function UnionFlag() {
  return (
    <svg viewBox="0 0 60 30" className="h-4 w-7" role="img" aria-label="GB">
      <rect width="60" height="30" fill="#012169" />
      <path d="M0,0 60,30 M60,0 0,30" stroke="#fff" strokeWidth="6" />
      <path d="M0,0 60,30 M60,0 0,30" stroke="#C8102E" strokeWidth="2" />
      <path d="M30,0 v30 M0,15 h60" stroke="#fff" strokeWidth="10" />
      <path d="M30,0 v30 M0,15 h60" stroke="#C8102E" strokeWidth="6" />
    </svg>
  );
}

function CountryMark({ country }: { country: string }) {
  if (country === "MD") return <MoldovaFlag />;
  if (country === "GB") return <UnionFlag />;
  if (euPlateCountries.has(country)) {
    // eslint-disable-next-line @next/next/no-img-element
    return <img src="/european-stars.svg" alt="UE" className="h-5 w-5" />;
  }
  return <span className="text-base leading-none">{countryFlagEmoji(country)}</span>;
}

/** The picture of a number plate as it is issued in its country. */
export function PlatePreview({ value, countryCode = "RO" }: { value: string; countryCode?: string }) {
  const country = (countryCode || "RO").toUpperCase();
  const text = formatPlate(value, country);
  const shown = text || plateFormatExample(country);
  return (
    <div className="flex w-full max-w-[280px] overflow-hidden rounded-md border-2 border-slate-900 bg-white" style={{ aspectRatio: "47 / 10" }} data-testid="plate-preview">
      <div className="flex min-w-[48px] flex-col items-center justify-center gap-0.5 bg-[#003399] px-1" style={{ width: "16%" }}>
        <CountryMark country={country} />
        <span className="text-xs font-bold text-white">{country}</span>
      </div>
      <div
        className={`flex flex-1 items-center justify-center whitespace-nowrap font-black uppercase ${TYPE_SIZE[plateTextSize(shown)]} ${text ? "text-slate-900" : "text-slate-300"}`}
        style={{ fontFamily: "'Arial Narrow', 'Roboto Condensed', 'Helvetica Neue', Arial, sans-serif", letterSpacing: "0.05em" }}
      >
        {shown}
      </div>
    </div>
  );
}
