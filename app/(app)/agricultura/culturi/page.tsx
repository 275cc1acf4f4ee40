import { CropsPage } from "@/components/agriculture/CropsPage";

export default function Page() {
  return <CropsPage />;
}
