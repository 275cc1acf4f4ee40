import { OfferEditorPage } from "@/components/offers/OfferEditorPage";

// Exported once under "_"; the local server serves it for every offer id.
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <OfferEditorPage />;
}
