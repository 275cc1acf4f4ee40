import { ParcelsPage } from "@/components/agriculture/ParcelsPage";

export default function Page() {
  return <ParcelsPage />;
}
