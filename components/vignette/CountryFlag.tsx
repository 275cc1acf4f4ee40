/** A small flag for a product or country code: Bulgaria's for BG, Romania's for every other code. */
export function CountryFlag({ code, className = "h-3.5 w-5" }: { code: string; className?: string }) {
  const bulgaria = code.toUpperCase() === "BG";
  return (
    <svg viewBox="0 0 3 2" className={`inline-block shrink-0 rounded-sm ${className}`} role="img" aria-label={bulgaria ? "Steagul Bulgariei" : "Steagul României"}>
      {bulgaria ? (
        <>
          <rect width="3" height="0.667" y="0" fill="#ffffff" />
          <rect width="3" height="0.667" y="0.667" fill="#00966E" />
          <rect width="3" height="0.667" y="1.333" fill="#D62612" />
        </>
      ) : (
        <>
          <rect width="1" height="2" x="0" fill="#002B7F" />
          <rect width="1" height="2" x="1" fill="#FCD116" />
          <rect width="1" height="2" x="2" fill="#CE1126" />
        </>
      )}
    </svg>
  );
}
