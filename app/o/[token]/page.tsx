import { PublicOfferPage } from "@/components/public-offer/PublicOfferPage";

// Exported once under "_"; the local server serves it for every offer link.
export function generateStaticParams() {
  return [{ token: "_" }];
}

export default function Page() {
  return <PublicOfferPage />;
}
