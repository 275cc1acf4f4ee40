import { LoadingSpinner } from "@/components/layout/spinner";

export default function Loading() {
  return <LoadingSpinner />;
}
