import { OfferTemplatesPage } from "@/components/offers/OfferTemplatesPage";

export default function Page() {
  return <OfferTemplatesPage />;
}
